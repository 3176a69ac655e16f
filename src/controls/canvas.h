#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;
class QPaintDevice;

// A picture of the application's resources as a control holds it: the name
// it is known by and its accessor. Controls keep these rather than pixmaps so
// that what was drawn can be told apart even while the artwork is blank.
struct Pic {
  const char* name = nullptr;
  const QPixmap& (*get)() = nullptr;
  bool isSet() const { return get != nullptr; }
  const QPixmap& pixmap() const;  // an empty pixmap when not set
};
#define CONTROL_PIC(accessor) Pic{#accessor, &AppResources::accessor}

// Text as the controls draw it: a font named by the caller (with a fallback
// where the system lacks it), a pixel size, bold or not, and a colour.
struct TextStyle {
  QString font = QStringLiteral("Arial");
  int size = 12;
  bool bold = false;
  QColor colour = Qt::black;
};

// The drawing operations the controls use. Coordinates are whole pixels;
// text is placed by its baseline.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void fillRect(const QRect& r, const QColor& c) = 0;
  virtual void fillRoundRect(const QRect& r, int cornerW, int cornerH, const QColor& c) = 0;
  virtual void outlineRoundRect(const QRect& r, int cornerW, int cornerH, const QColor& c) = 0;
  virtual void line(const QPoint& a, const QPoint& b, const QColor& c) = 0;
  virtual void fillPolygon(const QPolygon& p, const QColor& c) = 0;
  virtual void fillEllipse(const QRect& r, const QColor& c) = 0;
  virtual void text(const QString& s, const QPoint& baseline, const TextStyle& style) = 0;
  // source area of the picture scaled into the destination rectangle
  virtual void picture(const Pic& pic, const QRect& source, const QRect& dest) = 0;
  // a finished image (an off-screen picture) scaled into the destination
  virtual void image(const QImage& img, const QRect& source, const QRect& dest) = 0;
  // clears to fully transparent (the framework's erase before a paint)
  virtual void erase() = 0;
};

// Draws through a QPainter onto an image or a widget.
class PainterCanvas : public Canvas {
 public:
  explicit PainterCanvas(QPainter& p) : p_(p) {}
  void fillRect(const QRect& r, const QColor& c) override;
  void fillRoundRect(const QRect& r, int cornerW, int cornerH, const QColor& c) override;
  void outlineRoundRect(const QRect& r, int cornerW, int cornerH, const QColor& c) override;
  void line(const QPoint& a, const QPoint& b, const QColor& c) override;
  void fillPolygon(const QPolygon& p, const QColor& c) override;
  void fillEllipse(const QRect& r, const QColor& c) override;
  void text(const QString& s, const QPoint& baseline, const TextStyle& style) override;
  void picture(const Pic& pic, const QRect& source, const QRect& dest) override;
  void image(const QImage& img, const QRect& source, const QRect& dest) override;
  void erase() override;

 private:
  QPainter& p_;
};

// Keeps every call, so what a control draws can be checked call by call.
struct DrawCall {
  enum Kind { FillRect, FillRoundRect, OutlineRoundRect, Line, Polygon, Ellipse, Text, Picture, Image, Erase };
  Kind kind;
  QRect rect;        // fill, outline, ellipse, destination of a picture or image
  QRect source;      // source area of a picture or image
  QPolygon points;   // the two ends of a line, the corners of a polygon
  QColor colour;
  QString text;
  TextStyle style;
  QString picture;   // the picture's name
};

class RecordingCanvas : public Canvas {
 public:
  std::vector<DrawCall> calls;

  void fillRect(const QRect& r, const QColor& c) override;
  void fillRoundRect(const QRect& r, int cornerW, int cornerH, const QColor& c) override;
  void outlineRoundRect(const QRect& r, int cornerW, int cornerH, const QColor& c) override;
  void line(const QPoint& a, const QPoint& b, const QColor& c) override;
  void fillPolygon(const QPolygon& p, const QColor& c) override;
  void fillEllipse(const QRect& r, const QColor& c) override;
  void text(const QString& s, const QPoint& baseline, const TextStyle& style) override;
  void picture(const Pic& pic, const QRect& source, const QRect& dest) override;
  void image(const QImage& img, const QRect& source, const QRect& dest) override;
  void erase() override;

  std::vector<DrawCall> ofKind(DrawCall::Kind k) const;
  void clear() { calls.clear(); }
};

// Passes every call on to two canvases (the real picture and a recorder).
class TeeCanvas : public Canvas {
 public:
  TeeCanvas(Canvas& a, Canvas& b) : a_(a), b_(b) {}
  void fillRect(const QRect& r, const QColor& c) override { a_.fillRect(r, c); b_.fillRect(r, c); }
  void fillRoundRect(const QRect& r, int w, int h, const QColor& c) override {
    a_.fillRoundRect(r, w, h, c);
    b_.fillRoundRect(r, w, h, c);
  }
  void outlineRoundRect(const QRect& r, int w, int h, const QColor& c) override {
    a_.outlineRoundRect(r, w, h, c);
    b_.outlineRoundRect(r, w, h, c);
  }
  void line(const QPoint& p, const QPoint& q, const QColor& c) override { a_.line(p, q, c); b_.line(p, q, c); }
  void fillPolygon(const QPolygon& p, const QColor& c) override { a_.fillPolygon(p, c); b_.fillPolygon(p, c); }
  void fillEllipse(const QRect& r, const QColor& c) override { a_.fillEllipse(r, c); b_.fillEllipse(r, c); }
  void text(const QString& s, const QPoint& p, const TextStyle& st) override { a_.text(s, p, st); b_.text(s, p, st); }
  void picture(const Pic& pic, const QRect& s, const QRect& d) override { a_.picture(pic, s, d); b_.picture(pic, s, d); }
  void image(const QImage& i, const QRect& s, const QRect& d) override { a_.image(i, s, d); b_.image(i, s, d); }
  void erase() override { a_.erase(); b_.erase(); }

 private:
  Canvas& a_;
  Canvas& b_;
};

// The font to draw a named font with: the name itself when the system has it,
// else DejaVu Sans. Size in pixels (at least 1).
QFont controlFont(const QString& name, int pixelSize, bool bold);

// Colours written as 0xRRGGBB.
inline QColor rgb(unsigned v) { return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

// A clear picture for a control to draw into; null for an empty size.
inline QImage newPicture(int w, int h) {
  if (w <= 0 || h <= 0) return QImage();
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}
