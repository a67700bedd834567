/// @file Balance.h
/// `--balance`: the bot plays every level of a range with many seeds and
/// several kinds of player, each run on a fresh in-memory store, spread over
/// worker processes or over shards of a larger sweep, and writes the level
/// curve as JSON, CSV and a picture (see README.md, "Balancing a level curve").
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/BalanceReport.h"
#include "app/BotSkill.h"

namespace app {

struct BalanceOptions {
    int firstLevel = 1;
    int lastLevel = 1;
    int seeds = 1;
    int jobs = 0;  ///< 0: one per core
    std::vector<BotSkill> skills{BotSkill::Strong};
    std::string out;                 ///< folder; "-" writes run records to stdout (shards only)
    std::string dataDir;             ///< its stand-in server folder may hold a level list
    std::string compare;             ///< an older balance.json
    int shard = 0;                   ///< K of --shard K/M (1-based); 0: no shard
    int shards = 0;                  ///< M
    std::vector<std::string> merge;  ///< --merge folders
};

/// True when the command line asks for a balancing tool (--balance or --merge).
bool IsBalanceCommand(const std::vector<std::string>& args);

struct BalanceParse {
    std::optional<BalanceOptions> options;
    std::string error;
};
BalanceParse ParseBalanceOptions(const std::vector<std::string>& args);

/// One run of the bot: `skill` on `level` with seed `seed`, on a fresh
/// in-memory store with the level set directly. The stand-in server folder
/// of `dataDir` (when given) supplies the remote level list.
BalanceRun PlayBalanceRun(BotSkill skill, int level, int seed, const std::string& dataDir);

/// The runs of the sweep, in the order every shard and worker counts them.
struct BalanceTask {
    BotSkill skill;
    int level;
    int seed;
};
std::vector<BalanceTask> BalancePlan(const BalanceOptions& options);

/// Runs the command; the process exit status.
int RunBalance(const BalanceOptions& options, const std::string& self);

}  // namespace app
