/*
 * Gives a program list its palette. Base and Window take the background colour. In both the active
 * and inactive groups, the selection uses one fixed pale blue with the given text colour.
 */
#include "controls/list_palette.h"

#include <QAbstractItemView>

#include "controls/canvas.h"

void applyListPalette(QAbstractItemView& view, uint32_t background, uint32_t selectedText) {
  const QColor highlight(0xB5, 0xD5, 0xFF);
  QPalette pal = view.palette();
  pal.setColor(QPalette::Base, rgb(background));
  pal.setColor(QPalette::Window, rgb(background));
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::Highlight, highlight);
    pal.setColor(group, QPalette::HighlightedText, rgb(selectedText));
  }
  view.setPalette(pal);
}
