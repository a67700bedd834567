/// @file DemoMain.cpp
/// `desktop_demo`: the desktop front end's own scene in a real window, for
/// looking at the renderer and for the window test under Xvfb.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/desktop/DesktopApp.h"
#include "platform/desktop_demo/DemoScene.h"
#include "platform/desktop_demo/EffectsScene.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"

namespace {

constexpr const char* kUsage =
    "usage: desktop_demo [--fixed-step] [--unpaced] [--driver NAME] [--no-audio] [--music]\n"
    "                    [--input-script FILE] [--screenshot FILE --after SECONDS]...\n"
    "                    [--quit-after SECONDS] [--stacks N] [--tiles N] [--size WxH]\n"
    "                    [--effects]\n";

}  // namespace

int main(int argc, char** argv) {
    desktop::WindowOptions options;
    options.title = "Tilecairn desktop demo";
    // The window test predicts positions with BuildDemoScene's default arguments, so these values
    // must stay equal to those defaults.
    int stacks = 9, tiles = 6;
    bool effects = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that needs a value but comes last matches no branch and ends in the usage text
        // with exit code 2. The same happens to --after when no --screenshot came before it, since
        // it sets the time of the latest one.
        const bool hasValue = i + 1 < argc;
        if (arg == "--fixed-step")
            options.fixedStep = true;
        else if (arg == "--unpaced")
            options.unpaced = true;
        else if (arg == "--no-audio")
            options.audio = false;
        else if (arg == "--music")
            options.music = true;
        else if (arg == "--driver" && hasValue)
            options.renderDriver = argv[++i];
        else if (arg == "--input-script" && hasValue)
            options.inputScript = argv[++i];
        else if (arg == "--screenshot" && hasValue)
            options.screenshots.push_back({argv[++i], 0});
        else if (arg == "--after" && hasValue && !options.screenshots.empty())
            options.screenshots.back().after = std::atof(argv[++i]);
        else if (arg == "--quit-after" && hasValue)
            options.quitAfter = std::atof(argv[++i]);
        else if (arg == "--effects")
            effects = true;
        else if (arg == "--stacks" && hasValue)
            stacks = std::atoi(argv[++i]);
        else if (arg == "--tiles" && hasValue)
            tiles = std::atoi(argv[++i]);
        else if (arg == "--size" && hasValue) {
            // Both numbers must parse: "540x960" gives 2, while "540" gives 1 and is rejected.
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) {
                std::fputs(kUsage, stderr);
                return 2;
            }
        } else {
            std::fputs(kUsage, stderr);
            // Asking for help counts as success; an unknown or incomplete option does not.
            return arg == "--help" ? 0 : 2;
        }
    }
    // Created after parsing, so bad arguments exit before an engine starts, and before the scene,
    // whose objects are built in the running engine.
    engine::Engine engine;
    if (effects)
        desktop::BuildEffectsScene();
    else
        desktop::BuildDemoScene(stacks, tiles, true);
    // The result becomes the process's exit code, which the window test requires to be 0.
    return desktop::RunWindow(engine, options);
}
