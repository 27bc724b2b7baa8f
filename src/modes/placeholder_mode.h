#pragma once
// The screen a state shows while its mode is not built yet: the mode's name,
// a note that it comes in a later build, and buttons for the states the real
// mode hands over to, so that every path through the game can be walked.
// Escape goes back to the main menu.
#include <cstdint>
#include <string>
#include <vector>

class TPlaceholderMode {
 public:
  struct Target {
    std::string Label;
    std::uint8_t State;
  };

  explicit TPlaceholderMode(std::uint8_t code);
  ~TPlaceholderMode();
  TPlaceholderMode(const TPlaceholderMode&) = delete;
  TPlaceholderMode& operator=(const TPlaceholderMode&) = delete;

  void RunFrame(double frameTimeMs);

  std::uint8_t Family() const { return family_; }
  const std::string& Title() const { return title_; }
  const std::vector<Target>& Targets() const { return targets_; }
  std::uint8_t EscapeTarget() const { return escapeTarget_; }

  // The name a state family is shown with ("Garage", "Main menu"...).
  static std::string FamilyTitle(std::uint8_t family);

 private:
  void Draw(int hovered);
  int HoveredTarget(int mouseX, int mouseY) const;
  void Leave(std::uint8_t state);

  std::uint8_t family_;
  std::string title_;
  std::vector<Target> targets_;
  std::uint8_t escapeTarget_;
  int lastHovered_ = -1;
  bool escapeWasDown_ = true;  // Escape still held from the previous screen is no press
};
