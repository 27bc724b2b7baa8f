#pragma once
// The in-game dialogs drawn over a running mode: the pause menus and the end
// of race and test drive choices. A mode calls its dialog once per frame while
// the dialog is open, after its own 2D drawing; the dialog draws its panel and
// rows (texts of pauza.txt, Globals.PauseTexts) and handles this frame's
// click: a row either raises DialogResume or hands over to another mode.
// The mode decides when to open its dialog, and closes it when it sees
// DialogResume (clearing the flag). A pause dialog stays hidden while the
// camera is in mode 4 (DrivingKeys.CameraMode); the end of a career race fades
// the winner's tune "win.ogg" out through the sound manager.
#include <string>

struct TDialogState {
  // Row under the mouse this frame (-1 none) and in the previous frame.
  int DialogHovered = -1;
  int PrevDialogHovered = -1;
  // Set by a "resume" row; the mode closes its dialog and clears it.
  bool DialogResume = false;
};

extern TDialogState DialogState;


// Pause of the race and the garage: resume, main menu, quit the game.
void RaceGaragePauseDialog();
// End of a quick race: main menu, quit the game.
void QuickRaceEndDialog();
// Pause of the test drive: resume, drive again, back to the garage.
void TestDrivePauseDialog();
// End of the test drive: drive again, back to the garage.
void TestDriveEndDialog();
// Pause of the hydraulics modes and the lobby: resume, back to the garage.
void HydroLobbyPauseDialog();
// Pause of a career race: resume, give up to the lobby, give up to the garage.
void CareerRacePauseDialog();
// End of a career race: to the lobby, to the garage.
void CareerRaceEndDialog();
// The player was disqualified (three penalties): race again.
void DisqualifiedDialog();
