/*
 * Looks up, counts and prints what a DrawRecord holds. The searches walk Items in drawing order
 * and return pointers into that vector, so a result is good only until Items grows or is cleared.
 * Named events live in a separate map that Count fills and EventCount reads.
 */
#include "platform/gfx/draw_record.h"

#include <sstream>

namespace gfx {

const char* DrawKindName(DrawKind kind) {
  switch (kind) {
    case DrawKind::Box: return "box";
    case DrawKind::Gradient: return "gradient";
    case DrawKind::Line: return "line";
    case DrawKind::Circle: return "circle";
    case DrawKind::FilledCircle: return "filled circle";
    case DrawKind::Texture: return "texture";
    case DrawKind::RotatedTexture: return "rotated texture";
    case DrawKind::Text: return "text";
  }
  // Reached only by a value outside the enum, so a bad kind still prints something.
  return "?";
}

void DrawRecord::Count(std::string_view event, int n) {
  // The map's std::less<> lets a string_view be looked up directly; a std::string is built only
  // when a name is first seen.
  auto it = Events.find(event);
  if (it == Events.end()) {
    Events.emplace(std::string(event), n);
  } else {
    it->second += n;
  }
}

int DrawRecord::EventCount(std::string_view event) const {
  auto it = Events.find(event);
  // Uses find rather than operator[], so asking about an unknown event gives 0 and adds no entry.
  return it == Events.end() ? 0 : it->second;
}

const DrawItem* DrawRecord::FindText(std::string_view text) const {
  for (const DrawItem& item : Items)
    if (item.Kind == DrawKind::Text && item.Text == text) return &item;
  return nullptr;
}

std::vector<const DrawItem*> DrawRecord::FindTexts(std::string_view text) const {
  std::vector<const DrawItem*> out;
  for (const DrawItem& item : Items)
    if (item.Kind == DrawKind::Text && item.Text == text) out.push_back(&item);
  return out;
}

// An empty `part` is found in every string, so it returns all the text items.
std::vector<const DrawItem*> DrawRecord::TextsContaining(std::string_view part) const {
  std::vector<const DrawItem*> out;
  for (const DrawItem& item : Items)
    if (item.Kind == DrawKind::Text && item.Text.find(part) != std::string::npos) out.push_back(&item);
  return out;
}

const DrawItem* DrawRecord::FindTexture(std::string_view textureName) const {
  for (const DrawItem& item : Items)
    if ((item.Kind == DrawKind::Texture || item.Kind == DrawKind::RotatedTexture) &&
        item.TextureName == textureName)
      return &item;
  return nullptr;
}

int DrawRecord::CountKind(DrawKind kind) const {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const DrawItem& item : Items) n += item.Kind == kind;
  return n;
}

// Prints one line of totals, one line per item, then the events in name order, as the map keeps
// them sorted. Of the four corner colours only the top-left is shown, so a gradient's other
// corners don't appear.
std::string DrawRecord::Describe() const {
  std::ostringstream out;
  out << Items.size() << " items, " << Batches << " batches, " << SceneRenders << " scene renders, "
      << PostPasses << " post passes\n";
  for (const DrawItem& i : Items) {
    out << "  " << DrawKindName(i.Kind) << " (" << i.X1 << ", " << i.Y1 << ")-(" << i.X2 << ", "
        << i.Y2 << ") rgba(" << i.Colors[0].r << ", " << i.Colors[0].g << ", " << i.Colors[0].b
        << ", " << i.Colors[0].a << ")";
    if (!i.TextureName.empty()) out << " texture " << i.TextureName;
    if (i.Kind == DrawKind::Text) out << " \"" << i.Text << "\" font " << i.FontName;
    if (!i.Target.empty()) out << " into " << i.Target;
    out << "\n";
  }
  for (const auto& [name, n] : Events) out << "  " << name << ": " << n << "\n";
  return out.str();
}

}  // namespace gfx
