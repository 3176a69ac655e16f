#pragma once

#include <QString>

class QMimeData;

// How a program drag's marker (DragMarker) travels in the window system's
// drag and drop: as the only data of a private type named after
// DragMarker::DataType, which no other program offers or reads. Every list
// that starts or takes a program drag (the bank manager's, the genetics
// window's) goes through these two.
namespace ProgramDrag {

// "application/x-corvanta-Panel".
QString mimeType();
// A new drag payload holding the marker and nothing else.
QMimeData* mimeData(const QString& marker);
// The marker a drop carries; empty when it carries no program drag (text or
// files from another program).
QString marker(const QMimeData* data);

}  // namespace ProgramDrag
