/*
 * Packs a program drag's marker into drag-and-drop data under one private MIME type as Latin-1
 * bytes, and reads it back. Data without that type yields an empty marker.
 */
#include "banks/program_drag.h"

#include <QMimeData>

#include "core/state/drag_marker.h"

namespace ProgramDrag {

QString mimeType() {
  const auto type = DragMarker::DataType;
  return QStringLiteral("application/x-corvanta-") + QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size()));
}

QMimeData* mimeData(const QString& marker) {
  auto* data = new QMimeData;
  data->setData(mimeType(), marker.toLatin1());
  return data;
}

QString marker(const QMimeData* data) {
  // Null data or data without the private type gives an empty string, so callers can treat an
  // empty marker as "no program drag".
  if (!data || !data->hasFormat(mimeType())) return {};
  return QString::fromLatin1(data->data(mimeType()));
}

}  // namespace ProgramDrag
