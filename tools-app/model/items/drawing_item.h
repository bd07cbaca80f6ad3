#pragma once

#include <variant>

#include "tools-app/model/items/item_node.h"

// Lines and filled shapes, which pages place through links.
class CDrawingItem final : public CItemNode {
 public:
  static constexpr ItemKind kKind = ItemKind::kDrawing;

  struct Colour {
    uint32_t value;
  };  // of fills and strokes
  struct LineWidth {
    double points;
  };
  struct MoveTo {
    PdfwPoint point;
  };
  struct LineTo {
    PdfwPoint point;
  };
  struct Rectangle {
    PdfwRect corners;
  };
  struct FillPath {
    bool close, stroke, even_odd;
  };
  struct StrokePath {
    bool close;
  };
  using Command = std::variant<Colour, LineWidth, MoveTo, LineTo, Rectangle, FillPath, StrokePath>;

  CDrawingItem() : CItemNode(kKind) {}

  void AddColour(uint32_t colour) { commands.push_back(Colour{colour}); }
  void AddLineWidth(double points) { commands.push_back(LineWidth{points}); }
  void AddMoveTo(double x, double y) { commands.push_back(MoveTo{{x, y}}); }
  void AddLineTo(double x, double y) { commands.push_back(LineTo{{x, y}}); }
  void AddRectangle(const PdfwRect& corners) { commands.push_back(Rectangle{corners}); }
  void AddFillPath(bool close, bool stroke, bool even_odd) {
    commands.push_back(FillPath{close, stroke, even_odd});
  }
  void AddStrokePath(bool close) { commands.push_back(StrokePath{close}); }

  std::vector<Command> commands;
};
