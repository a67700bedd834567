/// @file main.cpp
/// The tilecairn executable: the desktop window, or a headless run.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Balance.h"
#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Checked before the ordinary parser, because a balance command has its own options and its
    // own error text. Both parsers end a bad command line with status 2.
    if (app::IsBalanceCommand(args)) {
        const app::BalanceParse balance = app::ParseBalanceOptions(args);
        if (!balance.options) {
            std::fprintf(stderr, "tilecairn: %s (see --help)\n", balance.error.c_str());
            return 2;
        }
        // Workers are this same executable, started again for their shards.
        return app::RunBalance(*balance.options, "/proc/self/exe");
    }
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "tilecairn: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const app::Options& options = *parsed.options;
    // Comes before the combination check, so help is printed even beside options that would be
    // refused together; a line that does not parse has already failed above.
    if (options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    // Refusing here means that Run has not yet located a data folder, taken its lock or opened the
    // store.
    if (const std::string refused = app::RefusedCombination(options, app::HasDisplay());
        !refused.empty()) {
        std::fprintf(stderr, "tilecairn: %s (see --help)\n", refused.c_str());
        return 2;
    }
    return app::Run(options);
}
