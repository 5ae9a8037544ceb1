// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "util/CommandAnchors.h"
#include "util/DebugToggleCommands.h"
#include "util/HelpCommand.h"
#include "util/RemCommand.h"

namespace {
// Names for the last constructor argument, so that the calls below do not end in a bare true or
// false. Being compile-time constants, they have their values before any command object is built.
constexpr bool kShown = true;
constexpr bool kHidden = false;
}  // namespace

// The pattern of the toggle constructors below: a name in lower case, a second name in mixed case,
// the help text and the shown or hidden choice, all handed to the base class while the body stays
// empty. Each help text ends with a line feed.
FreezeCamCommand::FreezeCamCommand()
    : FlagToggleCommand("freezecam", "freezeCam",
                        "FreezeCam: returns 1 if the camera is frozen, else 0.\nFreezeCam [0,1]: sets the camera to frozen (1) or unfrozen (0).\n",
                        kShown) {}

FillClipVolumesCommand::FillClipVolumesCommand()
    : FlagToggleCommand("fillclipvolumes", "fillClipVolumes",
                        "FillClipVolumes [0,1]: Set portal clipping volumes to wireframe (0) or filled (1).\n",
                        kHidden) {}

DrawClipVolumesCommand::DrawClipVolumesCommand()
    : FlagToggleCommand("drawclipvolumes", "drawClipVolumes",
                        "DrawClipVolumes [0,1]: Disable or enable drawing of camera clipping volumes.\n",
                        kHidden) {}

// Here the second name is more than the first with capitals added (drawLightPositions against
// drawlightpos), so neither can be derived from the other.
DrawLightPosCommand::DrawLightPosCommand()
    : FlagToggleCommand("drawlightpos", "drawLightPositions",
                        "DrawLightPos [0,1]: Disable or enable drawing of light positions as colored points.\n",
                        kHidden) {}

DrawDebugHUDCommand::DrawDebugHUDCommand()
    : FlagToggleCommand("drawdebughud", "drawDebugHUD",
                        "DrawDebugHUD [0,1]: Disable or enable drawing of the heads-up display.\n",
                        kShown) {}

DrawExtendedHUDCommand::DrawExtendedHUDCommand()
    : FlagToggleCommand("drawextendedhud", "drawExtendedHUD",
                        "DrawExtendedHUD [0,1]: Disable or enable drawing of the extended heads-up display (only the FPS is displayed in the non-extended version).\n",
                        kHidden) {}

DrawButtonBordersCommand::DrawButtonBordersCommand()
    : FlagToggleCommand("drawbuttonborders", "drawButtonBorders",
                        "DrawButtonBorders [0,1]: Disable or enable drawing of the boxes around buttons.\n",
                        kHidden) {}

LogEventsCommand::LogEventsCommand()
    : FlagToggleCommand("logevents", "logEvents",
                        "logEvents [0,1]: turn event logging on or off. Might slow things down a lot.\n",
                        kHidden) {}

ShowComponentInfoCommand::ShowComponentInfoCommand()
    : FlagToggleCommand("showcomponentinfo", "showComponentInfo",
                        "showComponentInfo [0,1]: makes QuickHelp display component information instead of help.\n",
                        kHidden) {}

// One of the three toggles passed as shown, with freezecam and drawdebughud; the other nine are
// hidden.
ReturnOnEndScenarioCommand::ReturnOnEndScenarioCommand()
    : FlagToggleCommand("returnonendscenario", "returnOnEndScenario",
                        "returnOnEndScenario [0,1]: controls whether Quintaver automatically returns to the console when the scenario ends.\n",
                        kShown) {}

AuthorizeAllCommand::AuthorizeAllCommand()
    : FlagToggleCommand("authorizeall", "authorizeAll",
                        "authorizeAll [0,1]: Authorize all components in all scenarios.\n",
                        kHidden) {}

ShowMouseCoordsCommand::ShowMouseCoordsCommand()
    : FlagToggleCommand("showmousecoords", "showMouseCoords",
                        "showMouseCoords [0,1]: Show mouse (x,y) coordinates on left mouse click.\n",
                        kHidden) {}

// The commands of the core, built in this order during static initialisation.
namespace {
// Objects in one source file are constructed in the order of their definitions and destroyed in
// reverse, so moving a line here changes the order in which the commands are built. The language
// fixes no such order relative to ordinary file-scope objects in other source files.
HelpCommand theHelpCommand;
RemCommand theRemCommand;
// One object for each constructor above. A new toggle needs its line here as well, since defining
// the constructor alone builds nothing.
FreezeCamCommand theFreezeCamCommand;
FillClipVolumesCommand theFillClipVolumesCommand;
DrawClipVolumesCommand theDrawClipVolumesCommand;
DrawLightPosCommand theDrawLightPosCommand;
DrawDebugHUDCommand theDrawDebugHUDCommand;
DrawExtendedHUDCommand theDrawExtendedHUDCommand;
DrawButtonBordersCommand theDrawButtonBordersCommand;
LogEventsCommand theLogEventsCommand;
ShowComponentInfoCommand theShowComponentInfoCommand;
ReturnOnEndScenarioCommand theReturnOnEndScenarioCommand;
AuthorizeAllCommand theAuthorizeAllCommand;
ShowMouseCoordsCommand theShowMouseCoordsCommand;
}  // namespace

// Empty on purpose: the reference to it is what counts. A linker takes an object file from a
// static library only when one of its symbols is needed, so a call to this function brings in the
// command objects above.
void anchorBuiltinCommands() {}
