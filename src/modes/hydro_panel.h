#pragma once
// The hydraulic control panel of the hydraulics modes: the nine switches
// as the car's HydroSwitches show them, and the pump lamps at the right
// edge. Also the square image buttons with a tooltip these modes share.
class TCarUnit;

// Interface textures every hydraulics mode loads under these names.
inline constexpr const char* kHydroPanelTextures[][2] = {
    {"hydropanel", "Textures/gui/hydropanel.dds"},
    {"hydroswitch0", "Textures/gui/hydroswitch0.dds"},
    {"hydroswitch1", "Textures/gui/hydroswitch1.dds"},
    {"pump", "Textures/gui/hydropump.dds"},
};

// The panel centred at x x ScreenWidth (moved in as far as it needs to be
// whole on screen), 0.75 x ScreenHeight, side kHydroPanelSide x
// ScreenWidth, in its own 2D batch; the lamps at 0.95 x ScreenWidth
// whatever x is.
void DrawHydroPanel(float x, const TCarUnit& car);

// Button `baseName` ("but16": textures "but160" and "but161"), a square of
// side 0.04 x ScreenWidth centred at (cx, cy), in its own batch. While
// hovered, the tooltip is written beside the cursor (font 5, shadow).
// Returns whether it is hovered.
bool HydroButton(const char* baseName, float cx, float cy, const char* tooltip);
