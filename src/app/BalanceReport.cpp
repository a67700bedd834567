/// @file BalanceReport.cpp
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "app/AutoplayReport.h"
#include "level/GameManager.h"
#include "scenes/PowerUpsScene.h"

namespace app {
namespace {

using json = nlohmann::ordered_json;

/// A number as the report writes it: fixed decimals, no exponent, no "-0".
std::string Num(double value, int decimals = 3) {
    // JSON has no way to write infinity or NaN, so both are written as 0.
    if (!std::isfinite(value)) value = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // Text made only of minus signs, zeros and points is a zero. -0.0004 with three decimals
    // prints as "-0.000" and is returned as "0.000", so the sign of a rounding remainder never
    // shows.
    if (s.find_first_not_of("-0.") == std::string::npos)
        return decimals ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0";
    return s;
}

// Lets the JSON library add the quotes and escapes. The text must be valid UTF-8, because dump
// throws on anything else.
std::string Quote(std::string_view text) {
    return json(std::string(text)).dump();
}

/// Wilson's interval for `wins` of `runs` at 95 %.
std::pair<double, double> WinInterval(int wins, int runs) {
    // Without runs there is no rate to divide out, so the interval collapses to 0.
    if (runs <= 0) return {0, 0};
    const double z = 1.959963984540054;
    const double n = runs;
    // For 8 wins of 10 the rate is 0.8, the centre about 0.717 and the half width about 0.227,
    // which gives 0.490 to 0.943. The centre is pulled towards one half, more strongly the fewer
    // runs there are.
    const double p = wins / n;
    const double denominator = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / denominator;
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denominator;
    // The clamps only catch rounding at the ends. Ten wins of ten still give an interval with
    // width, about 0.722 to 1.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

/// The value at `share` of the sorted values, between ranks as most tools do.
double Quantile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0;
    // The input must be sorted already. For 10, 20, 30, 40, 50 and share 0.1 the position is 0.4,
    // so the result lies 0.4 of the way from 10 to 20, which is 14.
    const double at = share * static_cast<double>(sorted.size() - 1);
    const auto low = static_cast<size_t>(std::floor(at));
    // Keeps the upper neighbour inside the list when the position is the last element, as it is
    // for a list of one value.
    const size_t high = std::min(low + 1, sorted.size() - 1);
    return sorted[low] + (at - static_cast<double>(low)) * (sorted[high] - sorted[low]);
}

// Writes the four keys that SpreadFrom reads back. The figures are rounded to `decimals`, so a
// report that has been saved and loaded holds rounded values.
std::string SpreadJson(const Spread& s, int decimals) {
    return "{\"mean\": " + Num(s.mean, decimals) + ", \"median\": " + Num(s.median, decimals) +
           ", \"p10\": " + Num(s.p10, decimals) + ", \"p90\": " + Num(s.p90, decimals) + "}";
}

// A missing key or a wrong type throws; the handler in FromJson turns that into an error text.
Spread SpreadFrom(const json& j) {
    Spread s;
    s.mean = j.at("mean").get<double>();
    s.median = j.at("median").get<double>();
    s.p10 = j.at("p10").get<double>();
    s.p90 = j.at("p90").get<double>();
    return s;
}

using Layouts = std::vector<std::pair<std::string, int>>;

// Writes the layouts as one object in the order given. The ordered JSON type keeps that order when
// the report is read again.
std::string LayoutsJson(const Layouts& layouts) {
    std::string s = "{";
    for (size_t k = 0; k < layouts.size(); ++k)
        s += (k ? ", " : "") + Quote(layouts[k].first) + ": " + std::to_string(layouts[k].second);
    return s + "}";
}

/// "Flower:6 Hexagon:1" (layout names hold no spaces or commas).
std::string LayoutsCsv(const Layouts& layouts) {
    std::string s;
    for (const auto& [name, runs] : layouts)
        s += (s.empty() ? "" : " ") + name + ":" + std::to_string(runs);
    return s;
}

// Picked by a skill's position in the list; the count is taken with std::size, so colours can be
// added without other changes.
const char* const kSkillColours[] = {"#2b6cb0", "#dd6b20", "#718096", "#c53030", "#2f855a"};

// The colours repeat after the last one, and a skill not in the list gets the first. Picture
// passes the newer report's list for both sweeps, so a skill looks the same in each.
std::string SkillColour(const std::vector<std::string>& skills, std::string_view skill) {
    for (size_t k = 0; k < skills.size(); ++k)
        if (skills[k] == skill) return kSkillColours[k % std::size(kSkillColours)];
    return kSkillColours[0];
}

/// One chart of the picture: a value per level for every skill, with its band.
struct Chart {
    // The plot area in picture units; titles and axis labels are drawn outside it.
    double x = 0, y = 0, width = 0, height = 0;
    double top = 1;  ///< the value at the top edge
    int first = 0, last = 0;
    double X(int level) const {
        // A sweep of a single level sits in the middle, which also avoids dividing by zero. With x
        // 70, width 860 and levels 1 to 11, level 6 lands at 70 + 860 * 5 / 10 = 500.
        return last == first ? x + width / 2
                             : x + width * (level - first) / static_cast<double>(last - first);
    }
    // SVG counts y downwards, so the share is turned over. In a chart at y 70 with height 220 and
    // top 1, the value 0.25 lands at 235. Values outside the axis are held at its edge.
    double Y(double value) const { return y + height * (1 - std::clamp(value / top, 0.0, 1.0)); }
};

/// A round step for axis ticks, about `count` of them up to `top`.
double NiceStep(double top, int count) {
    // `top` must be above zero, as its logarithm is taken. For 183 and 5 steps the raw step is
    // 36.6, the power is 10, and the first multiple that is large enough gives 50.
    const double raw = top / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    // Reached only if rounding in the logarithm puts the raw step just above ten times the power.
    return 10 * power;
}

// Draws the title, the horizontal grid with its value labels, the level labels and the frame. The
// caller chooses `step`, which is in the chart's own units: 0.25 for a rate is labelled as 25 %.
std::string Axes(const Chart& c, const std::string& title, double step, bool percent) {
    std::string s;
    s += "<text x=\"" + Num(c.x, 1) + "\" y=\"" + Num(c.y - 10, 1) +
         "\" font-size=\"15\" font-weight=\"bold\">" + title + "</text>\n";
    // The small allowance keeps the top grid line when the repeated additions end slightly above
    // the top value.
    for (double v = 0; v <= c.top + 1e-9; v += step) {
        const std::string y = Num(c.Y(v), 1);
        s += "<line x1=\"" + Num(c.x, 1) + "\" y1=\"" + y + "\" x2=\"" + Num(c.x + c.width, 1) +
             "\" y2=\"" + y + "\" stroke=\"#e2e8f0\"/>\n";
        const std::string label = percent ? Num(v * 100, 0) + " %" : Num(v, 0) + " s";
        s += "<text x=\"" + Num(c.x - 6, 1) + "\" y=\"" + Num(c.Y(v) + 4, 1) +
             "\" font-size=\"11\" text-anchor=\"end\" fill=\"#4a5568\">" + label + "</text>\n";
    }
    const int span = c.last - c.first;
    // A sweep of 50 levels has a span of 49, and 49 / 12 rounds up to a step of 5. For short
    // sweeps the step is a fraction that becomes 0 as an int, so it is raised to 1.
    const int every = std::max(1, static_cast<int>(NiceStep(std::max(1, span), 12)));
    for (int level = c.first; level <= c.last; ++level) {
        // The last level is labelled even when it falls between two steps.
        if ((level - c.first) % every != 0 && level != c.last) continue;
        s += "<text x=\"" + Num(c.X(level), 1) + "\" y=\"" + Num(c.y + c.height + 16, 1) +
             "\" font-size=\"11\" text-anchor=\"middle\" fill=\"#4a5568\">" +
             std::to_string(level) + "</text>\n";
    }
    s += "<rect x=\"" + Num(c.x, 1) + "\" y=\"" + Num(c.y, 1) + "\" width=\"" + Num(c.width, 1) +
         "\" height=\"" + Num(c.height, 1) + "\" fill=\"none\" stroke=\"#a0aec0\"/>\n";
    return s;
}

/// The line through `value` of each level and, when `band` is set, the
/// band between its low and high.
template <class Value, class Band>
std::string Series(const Chart& c, const std::vector<const BalanceLevel*>& levels,
                   const std::string& colour, Value value, Band band, bool dashed) {
    // An older sweep may lack a skill of the newer one; such a series adds nothing to the picture.
    if (levels.empty()) return {};
    std::string s;
    std::string upper, lower;
    for (const BalanceLevel* l : levels) {
        // `upper` is built from left to right and `lower` by putting each point in front. Joined,
        // they run along the top and back along the bottom, which is the closed outline the
        // polygon needs.
        const auto [low, high] = band(*l);
        upper += Num(c.X(l->level), 1) + "," + Num(c.Y(high), 1) + " ";
        lower = Num(c.X(l->level), 1) + "," + Num(c.Y(low), 1) + " " + lower;
    }
    // The dashed style marks the older sweep, whose band is left out so that two bands do not
    // cover each other.
    if (!dashed)
        s += "<polygon points=\"" + upper + lower + "\" fill=\"" + colour +
             "\" fill-opacity=\"0.15\" stroke=\"none\"/>\n";
    std::string points;
    // Draws the points in the order of `levels`, so the caller has to pass them by rising level or
    // the line would double back.
    for (const BalanceLevel* l : levels)
        points += Num(c.X(l->level), 1) + "," + Num(c.Y(value(*l)), 1) + " ";
    s += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour +
         "\" stroke-width=\"2\"" + (dashed ? " stroke-dasharray=\"5,4\"" : "") + "/>\n";
    for (const BalanceLevel* l : levels)
        s += "<circle cx=\"" + Num(c.X(l->level), 1) + "\" cy=\"" + Num(c.Y(value(*l)), 1) +
             "\" r=\"2.5\" fill=\"" + colour + "\"/>\n";
    return s;
}

// The pointers refer into r.levels, so the report must outlive them and stay unchanged. The order
// of the report is kept, which for FromRuns means rising levels.
std::vector<const BalanceLevel*> OfSkill(const BalanceReport& r, std::string_view skill) {
    std::vector<const BalanceLevel*> out;
    for (const BalanceLevel& l : r.levels)
        if (l.skill == skill) out.push_back(&l);
    return out;
}

double LongestTime(const BalanceReport& r) {
    // Starts at 1 so that the time axis has a height even when every run took no time; NiceStep
    // depends on that. The 90th percentile is used because it is the top of the drawn band.
    double longest = 1;
    for (const BalanceLevel& l : r.levels) longest = std::max(longest, l.seconds.p90);
    return longest;
}

/// The picture of one or two sweeps (the older one dashed, without bands).
std::string Picture(const BalanceReport& now, const BalanceReport* before,
                    const std::vector<BalanceMove>* moves, const std::string& heading) {
    const double width = 960, height = 640;
    // Both charts take their level range from the newer sweep and share the same left edge and
    // width, so a level stands at the same x in each.
    Chart win{70, 70, 860, 220, 1, now.firstLevel, now.lastLevel};
    Chart time{70, 360, 860, 220, 1, now.firstLevel, now.lastLevel};
    double longest = LongestTime(now);
    // One scale for both sweeps, so the older line is not cut off at the top when levels used to
    // take longer.
    if (before) longest = std::max(longest, LongestTime(*before));
    const double step = NiceStep(longest, 5);
    // Rounds the top up to a whole number of steps: 183 seconds with a step of 50 gives an axis to
    // 200.
    time.top = std::ceil(longest / step) * step;

    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width, 0) +
                    "\" height=\"" + Num(height, 0) + "\" viewBox=\"0 0 " + Num(width, 0) + " " +
                    Num(height, 0) + "\" font-family=\"sans-serif\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s += "<text x=\"70\" y=\"28\" font-size=\"18\" font-weight=\"bold\">" + heading + "</text>\n";
    s += Axes(win, "Win rate per level (band: 95 % interval)", 0.25, true);
    s += Axes(time, "Median game seconds per level (band: 10th to 90th percentile)", step, false);
    s += "<text x=\"500\" y=\"" + Num(height - 12, 0) +
         "\" font-size=\"12\" text-anchor=\"middle\" fill=\"#4a5568\">level</text>\n";

    // These four small functions choose what Series draws, so the same drawing code serves both
    // charts and both sweeps.
    const auto winValue = [](const BalanceLevel& l) { return l.winRate; };
    const auto winBand = [](const BalanceLevel& l) { return std::pair{l.winLow, l.winHigh}; };
    const auto timeValue = [](const BalanceLevel& l) { return l.seconds.median; };
    const auto timeBand = [](const BalanceLevel& l) {
        return std::pair{l.seconds.p10, l.seconds.p90};
    };
    double legend = 70;
    for (const std::string& skill : now.skills) {
        const std::string colour = SkillColour(now.skills, skill);
        // The older series goes in first, because SVG paints later shapes on top and the current
        // line should stay visible.
        if (before) {
            s += Series(win, OfSkill(*before, skill), colour, winValue, winBand, true);
            s += Series(time, OfSkill(*before, skill), colour, timeValue, timeBand, true);
        }
        s += Series(win, OfSkill(now, skill), colour, winValue, winBand, false);
        s += Series(time, OfSkill(now, skill), colour, timeValue, timeBand, false);
        s += "<rect x=\"" + Num(legend, 0) + "\" y=\"38\" width=\"14\" height=\"4\" fill=\"" +
             colour + "\"/><text x=\"" + Num(legend + 20, 0) + "\" y=\"44\" font-size=\"12\">" +
             skill + "</text>\n";
        // Legend entries have a fixed spacing of 110 units, and the note about dashed lines
        // follows the last of them.
        legend += 110;
    }
    if (before)
        s += "<text x=\"" + Num(legend, 0) +
             "\" y=\"44\" font-size=\"12\" fill=\"#4a5568\">dashed: before; solid: now</text>\n";
    // A ring marks each level that CompareReports found to have moved. The two flags are tested
    // separately, so a level may be ringed in one chart and plain in the other.
    if (moves)
        for (const BalanceMove& m : *moves) {
            const std::string colour = SkillColour(now.skills, m.skill);
            if (m.winRate)
                s += "<circle cx=\"" + Num(win.X(m.level), 1) + "\" cy=\"" +
                     Num(win.Y(m.newWinRate), 1) + "\" r=\"7\" fill=\"none\" stroke=\"" + colour +
                     "\" stroke-width=\"2\"/>\n";
            if (m.length)
                s += "<circle cx=\"" + Num(time.X(m.level), 1) + "\" cy=\"" +
                     Num(time.Y(m.newSeconds), 1) + "\" r=\"7\" fill=\"none\" stroke=\"" + colour +
                     "\" stroke-width=\"2\"/>\n";
        }
    s += "</svg>\n";
    return s;
}

}  // namespace

// Runs ----------------------------------------------------------------------------

std::string BalanceRun::Line() const {
    // Writes the record that FromLine reads; a field added to one must be added to the other. Line
    // breaks inside the strings are escaped by Quote, so a record always fills exactly one line,
    // which the worker pipes and shard files rely on.
    return "{\"skill\": " + Quote(skill) + ", \"level\": " + std::to_string(level) +
           ", \"seed\": " + std::to_string(seed) + ", \"layout\": " + Quote(layout) +
           ", \"colours\": " + std::to_string(colours) + ", \"goal\": " + std::to_string(goal) +
           ", \"time\": " + std::to_string(time) + ", \"result\": " + Quote(result) +
           ", \"reason\": " + Quote(reason) + ", \"drops\": " + std::to_string(drops) +
           ", \"merges\": " + std::to_string(merges) + ", \"cleared\": " + std::to_string(cleared) +
           ", \"seconds\": " + Num(seconds, 2) + ", \"powerUps\": " + std::to_string(powerUps) +
           ", \"cash\": " + std::to_string(cash) + ", \"currency\": " + std::to_string(currency) +
           "}";
}

std::optional<BalanceRun> BalanceRun::FromLine(std::string_view line, std::string* error) {
    try {
        // Parsing and every lookup throw on bad input, so a cut-off line, a missing key or a wrong
        // type all end in the handler below. Keys that are not asked for are ignored.
        const json j = json::parse(line);
        BalanceRun r;
        r.skill = j.at("skill").get<std::string>();
        r.level = j.at("level").get<int>();
        r.seed = j.at("seed").get<int>();
        r.layout = j.at("layout").get<std::string>();
        r.colours = j.at("colours").get<int>();
        r.goal = j.at("goal").get<int>();
        r.time = j.at("time").get<int>();
        r.result = j.at("result").get<std::string>();
        r.reason = j.at("reason").get<std::string>();
        r.drops = j.at("drops").get<int>();
        r.merges = j.at("merges").get<int>();
        r.cleared = j.at("cleared").get<int>();
        r.seconds = j.at("seconds").get<double>();
        r.powerUps = j.at("powerUps").get<int>();
        r.cash = j.at("cash").get<int>();
        r.currency = j.at("currency").get<int>();
        return r;
    } catch (const std::exception& e) {
        // `error` may be null, as it is when RunBalance reads back a record it has just made.
        if (error) *error = std::string("not a run record: ") + e.what();
        return std::nullopt;
    }
}

// Takes its own copy because it sorts the values, so the caller's list keeps its order.
Spread Spread::Of(std::vector<double> values) {
    Spread s;
    // No values give a default Spread, and the division below never sees a count of zero.
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double v : values) sum += v;
    s.mean = sum / static_cast<double>(values.size());
    s.median = Quantile(values, 0.5);
    s.p10 = Quantile(values, 0.1);
    s.p90 = Quantile(values, 0.9);
    return s;
}

// Report --------------------------------------------------------------------------

std::optional<BalanceReport> BalanceReport::FromRuns(std::vector<BalanceRun> runs,
                                                     const std::vector<std::string>& skills,
                                                     std::string* error) {
    // Lets every refusal below be one return statement, with the text stored only if the caller
    // asked for it.
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Also protects the calls to front() further down.
    if (runs.empty()) return fail("no runs to report");
    // Whatever order the workers or shards delivered them in, one order.
    std::sort(runs.begin(), runs.end(), [](const BalanceRun& a, const BalanceRun& b) {
        // Besides making the output repeatable, this puts two records of the same run side by side
        // for the check below, and makes floating-point sums add up in the same order each time.
        return std::tie(a.skill, a.level, a.seed) < std::tie(b.skill, b.level, b.seed);
    });
    BalanceReport report;
    report.skills = skills;
    // The level range is read from the records, since a merge is not told which sweep was asked
    // for.
    report.firstLevel = runs.front().level;
    report.lastLevel = runs.front().level;
    std::set<std::string> known(skills.begin(), skills.end());
    for (const BalanceRun& r : runs) {
        // `skills` is the full list the report may contain; a record outside it would otherwise be
        // counted below but appear in no row.
        if (!known.count(r.skill))
            return fail("a run of the skill " + r.skill + " was not asked for");
        report.firstLevel = std::min(report.firstLevel, r.level);
        report.lastLevel = std::max(report.lastLevel, r.level);
        // Seeds are numbered from 1 in the plan, so the highest one seen is also the number of
        // runs per skill and level.
        report.seeds = std::max(report.seeds, r.seed);
    }
    // Comparing neighbours is enough, because the sort has placed equal keys together. This
    // catches the same shard being merged twice.
    for (size_t k = 1; k < runs.size(); ++k)
        if (std::tie(runs[k].skill, runs[k].level, runs[k].seed) ==
            std::tie(runs[k - 1].skill, runs[k - 1].level, runs[k - 1].seed))
            return fail("the run of " + runs[k].skill + " on level " +
                        std::to_string(runs[k].level) + " with seed " +
                        std::to_string(runs[k].seed) + " is there twice");
    // Two skills over levels 1 to 10 with 5 seeds need 2 * 10 * 5 = 100 runs. As doubles and
    // foreign skills are already refused, a matching count means that every combination is there.
    const size_t expected = skills.size() *
                            static_cast<size_t>(report.lastLevel - report.firstLevel + 1) *
                            static_cast<size_t>(report.seeds);
    if (runs.size() != expected)
        return fail(std::to_string(expected - runs.size()) + " of " + std::to_string(expected) +
                    " runs are missing");

    // The groups hold pointers into `runs`, which must not be changed from here on.
    std::map<std::pair<std::string, int>, std::vector<const BalanceRun*>> groups;
    for (const BalanceRun& r : runs) groups[{r.skill, r.level}].push_back(&r);
    for (const std::string& skill : skills) {
        // The running sums start again for each skill, since each stands for a different player
        // going through the levels.
        double cashSum = 0, currencySum = 0;
        for (int level = report.firstLevel; level <= report.lastLevel; ++level) {
            const auto& group = groups[{skill, level}];
            BalanceLevel l;
            l.skill = skill;
            l.level = level;
            // The count check above guarantees that the group is not empty. After the sort its
            // first run is the one with the lowest seed, and its colours, goal and time stand for
            // the whole level.
            const BalanceRun& first = *group.front();
            std::map<std::string, int> dealt;
            for (const BalanceRun* r : group) ++dealt[r->layout];
            l.layouts.assign(dealt.begin(), dealt.end());
            // Most frequent layout first. The map has already ordered them by name and the sort is
            // stable, so layouts dealt equally often stay alphabetical: Flower 2, Hexagon 5, Ring
            // 2 becomes Hexagon, Flower, Ring.
            std::stable_sort(l.layouts.begin(), l.layouts.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            l.colours = first.colours;
            l.goal = first.goal;
            l.time = first.time;
            l.runs = static_cast<int>(group.size());
            std::vector<double> drops, merges, cleared, seconds, cash, currency;
            int powerUps = 0, failed = 0, outOfSpace = 0;
            for (const BalanceRun* r : group) {
                // The comparisons add 0 or 1. A stuck run is neither a win nor a failure, so the
                // two rates need not add up to 1.
                l.wins += r->result == kWon;
                failed += r->result == kFailed;
                outOfSpace += r->reason == "out of space";
                // Counts runs that used at least one power-up, not how many were used; three
                // hammers in one run count once.
                powerUps += r->powerUps > 0;
                drops.push_back(r->drops);
                merges.push_back(r->merges);
                cleared.push_back(r->cleared);
                seconds.push_back(r->seconds);
                cash.push_back(r->cash);
                currency.push_back(r->currency);
            }
            // Held as a double so that the rates below are not cut to whole numbers.
            const double n = l.runs;
            l.winRate = l.wins / n;
            std::tie(l.winLow, l.winHigh) = WinInterval(l.wins, l.runs);
            l.drops = Spread::Of(drops);
            l.merges = Spread::Of(merges);
            l.cleared = Spread::Of(cleared);
            l.seconds = Spread::Of(seconds);
            double square = 0;
            for (double v : seconds) square += (v - l.seconds.mean) * (v - l.seconds.mean);
            // The sample deviation divides by one less than the number of runs, so a single run
            // gets 0 instead of a division by zero, and its interval has no width.
            const double sd = l.runs > 1 ? std::sqrt(square / (n - 1)) : 0;
            // For 10, 12 and 14 seconds the mean is 12, the deviation 2 and the half width 1.96 *
            // 2 / 1.732, about 2.26. The interval for the mean is then 9.74 to 14.26.
            const double half = 1.959963984540054 * sd / std::sqrt(n);
            l.secondsLow = l.seconds.mean - half;
            l.secondsHigh = l.seconds.mean + half;
            l.powerUpRate = powerUps / n;
            // The share of failed runs, so it is an upper bound on revives taken rather than a
            // count of them.
            l.reviveRate = failed / n;
            l.outOfSpaceRate = outOfSpace / n;
            l.cash = Spread::Of(cash);
            l.currency = Spread::Of(currency);
            cashSum += l.cash.mean;
            currencySum += l.currency.mean;
            // Includes the level itself. Mean earnings of 20 and then 25 give 20 and 45 to date.
            l.cashToDate = cashSum;
            l.currencyToDate = currencySum;
            l.revivePrice = GameManager::kRevivePrice;
            // The only price here that is looked up per level; the others repeat in every row so
            // that each row can be read by itself.
            l.skipPrice = GameManager::SkipPrice(level);
            // Positions 0, 1 and 2 of the table must remain hammer, swipe and reset; nothing here
            // checks that.
            l.hammerPrice = scenes::kPowerUpEntries[0].price;
            l.swipePrice = scenes::kPowerUpEntries[1].price;
            l.resetPrice = scenes::kPowerUpEntries[2].price;
            report.levels.push_back(std::move(l));
        }
    }
    return report;
}

// A plain search that answers null when the sweep lacks the pair. The pointer refers into `levels`
// and ends with the report or with any change to that list.
const BalanceLevel* BalanceReport::Find(std::string_view skill, int level) const {
    for (const BalanceLevel& l : levels)
        if (l.skill == skill && l.level == level) return &l;
    return nullptr;
}

// Builds the text by hand so that every figure has a fixed number of decimals and the same report
// gives the same bytes. FromJson needs each of these keys, so the two have to change together.
std::string BalanceReport::Json() const {
    std::string s = "{\n  \"firstLevel\": " + std::to_string(firstLevel) +
                    ",\n  \"lastLevel\": " + std::to_string(lastLevel) +
                    ",\n  \"seeds\": " + std::to_string(seeds) + ",\n  \"skills\": [";
    for (size_t k = 0; k < skills.size(); ++k) s += (k ? ", " : "") + Quote(skills[k]);
    s += "],\n  \"levels\": [";
    for (size_t k = 0; k < levels.size(); ++k) {
        const BalanceLevel& l = levels[k];
        // The first piece is made a std::string because two plain character pointers cannot be
        // joined with +.
        s += std::string(k ? "," : "") + "\n    {\"skill\": " + Quote(l.skill) +
             ", \"level\": " + std::to_string(l.level) +
             ", \"layouts\": " + LayoutsJson(l.layouts) +
             ", \"colours\": " + std::to_string(l.colours) +
             ", \"goal\": " + std::to_string(l.goal) + ", \"time\": " + std::to_string(l.time) +
             ",\n     \"runs\": " + std::to_string(l.runs) +
             ", \"wins\": " + std::to_string(l.wins) + ", \"winRate\": " + Num(l.winRate, 4) +
             ", \"winLow\": " + Num(l.winLow, 4) + ", \"winHigh\": " + Num(l.winHigh, 4) +
             ",\n     \"drops\": " + SpreadJson(l.drops, 2) +
             ",\n     \"merges\": " + SpreadJson(l.merges, 2) +
             ",\n     \"cleared\": " + SpreadJson(l.cleared, 2) +
             ",\n     \"seconds\": " + SpreadJson(l.seconds, 2) +
             ", \"secondsLow\": " + Num(l.secondsLow, 2) +
             ", \"secondsHigh\": " + Num(l.secondsHigh, 2) +
             ",\n     \"powerUpRate\": " + Num(l.powerUpRate, 4) +
             ", \"reviveRate\": " + Num(l.reviveRate, 4) +
             ", \"outOfSpaceRate\": " + Num(l.outOfSpaceRate, 4) +
             ",\n     \"cash\": " + SpreadJson(l.cash, 2) +
             ", \"cashToDate\": " + Num(l.cashToDate, 2) +
             ",\n     \"currency\": " + SpreadJson(l.currency, 2) +
             ", \"currencyToDate\": " + Num(l.currencyToDate, 2) +
             ",\n     \"prices\": {\"revive\": " + std::to_string(l.revivePrice) +
             ", \"skip\": " + std::to_string(l.skipPrice) +
             ", \"hammer\": " + std::to_string(l.hammerPrice) +
             ", \"swipe\": " + std::to_string(l.swipePrice) +
             ", \"reset\": " + std::to_string(l.resetPrice) + "}}";
    }
    s += "\n  ]\n}\n";
    return s;
}

std::optional<BalanceReport> BalanceReport::FromJson(std::string_view text, std::string* error) {
    try {
        // One handler covers the whole document, so a single missing or mistyped field refuses the
        // report; a partly filled one is never returned.
        const json j = json::parse(text);
        BalanceReport r;
        r.firstLevel = j.at("firstLevel").get<int>();
        r.lastLevel = j.at("lastLevel").get<int>();
        r.seeds = j.at("seeds").get<int>();
        r.skills = j.at("skills").get<std::vector<std::string>>();
        for (const json& e : j.at("levels")) {
            BalanceLevel l;
            l.skill = e.at("skill").get<std::string>();
            l.level = e.at("level").get<int>();
            // Layout names are the keys of the object, and they arrive in the order they were
            // written, most frequent first.
            for (const auto& [name, runs] : e.at("layouts").items())
                l.layouts.emplace_back(name, runs.get<int>());
            l.colours = e.at("colours").get<int>();
            l.goal = e.at("goal").get<int>();
            l.time = e.at("time").get<int>();
            l.runs = e.at("runs").get<int>();
            l.wins = e.at("wins").get<int>();
            l.winRate = e.at("winRate").get<double>();
            l.winLow = e.at("winLow").get<double>();
            l.winHigh = e.at("winHigh").get<double>();
            l.drops = SpreadFrom(e.at("drops"));
            l.merges = SpreadFrom(e.at("merges"));
            l.cleared = SpreadFrom(e.at("cleared"));
            l.seconds = SpreadFrom(e.at("seconds"));
            l.secondsLow = e.at("secondsLow").get<double>();
            l.secondsHigh = e.at("secondsHigh").get<double>();
            l.powerUpRate = e.at("powerUpRate").get<double>();
            l.reviveRate = e.at("reviveRate").get<double>();
            l.outOfSpaceRate = e.at("outOfSpaceRate").get<double>();
            l.cash = SpreadFrom(e.at("cash"));
            l.cashToDate = e.at("cashToDate").get<double>();
            l.currency = SpreadFrom(e.at("currency"));
            l.currencyToDate = e.at("currencyToDate").get<double>();
            const json& prices = e.at("prices");
            l.revivePrice = prices.at("revive").get<int>();
            l.skipPrice = prices.at("skip").get<int>();
            l.hammerPrice = prices.at("hammer").get<int>();
            l.swipePrice = prices.at("swipe").get<int>();
            l.resetPrice = prices.at("reset").get<int>();
            r.levels.push_back(std::move(l));
        }
        // The list is taken as it stands: completeness is checked in FromRuns and not again here.
        return r;
    } catch (const std::exception& e) {
        if (error) *error = std::string("not a balance report: ") + e.what();
        return std::nullopt;
    }
}

// One row per skill and level in the order of `levels`. The header and the row below are separate
// lists, so a new column has to go into the same place in both.
std::string BalanceReport::Csv() const {
    std::string s =
        "skill,level,layouts,colours,goal,time,runs,wins,win_rate,win_low,win_high,"
        "drops_mean,drops_median,drops_p10,drops_p90,merges_mean,merges_median,merges_p10,"
        "merges_p90,cleared_mean,cleared_median,cleared_p10,cleared_p90,seconds_mean,"
        "seconds_median,seconds_p10,seconds_p90,power_up_rate,revive_rate,out_of_space_rate,"
        "cash_mean,cash_median,cash_to_date,currency_mean,currency_median,currency_to_date,"
        "revive_price,skip_price,hammer_price,swipe_price,reset_price\n";
    // Gives four columns in the order mean, median, p10, p90, matching the header. Cash and
    // currency do not use it, as they have no percentile columns.
    const auto spread = [](const Spread& v) {
        return Num(v.mean, 2) + "," + Num(v.median, 2) + "," + Num(v.p10, 2) + "," + Num(v.p90, 2);
    };
    for (const BalanceLevel& l : levels)
        s += l.skill + "," + std::to_string(l.level) + "," + LayoutsCsv(l.layouts) + "," +
             std::to_string(l.colours) + "," + std::to_string(l.goal) + "," +
             std::to_string(l.time) + "," + std::to_string(l.runs) + "," + std::to_string(l.wins) +
             "," + Num(l.winRate, 4) + "," + Num(l.winLow, 4) + "," + Num(l.winHigh, 4) + "," +
             spread(l.drops) + "," + spread(l.merges) + "," + spread(l.cleared) + "," +
             spread(l.seconds) + "," + Num(l.powerUpRate, 4) + "," + Num(l.reviveRate, 4) + "," +
             Num(l.outOfSpaceRate, 4) + "," + Num(l.cash.mean, 2) + "," + Num(l.cash.median, 2) +
             "," + Num(l.cashToDate, 2) + "," + Num(l.currency.mean, 2) + "," +
             Num(l.currency.median, 2) + "," + Num(l.currencyToDate, 2) + "," +
             std::to_string(l.revivePrice) + "," + std::to_string(l.skipPrice) + "," +
             std::to_string(l.hammerPrice) + "," + std::to_string(l.swipePrice) + "," +
             std::to_string(l.resetPrice) + "\n";
    return s;
}

// The plain picture: with no older report and no moves, Picture draws neither dashed lines nor
// rings.
std::string BalanceReport::Svg() const {
    std::string skillsText;
    for (const std::string& skill : skills) skillsText += (skillsText.empty() ? "" : ", ") + skill;
    return Picture(*this, nullptr, nullptr,
                   "Levels " + std::to_string(firstLevel) + " to " + std::to_string(lastLevel) +
                       ", " + std::to_string(seeds) + " seeds each (" + skillsText + ")");
}

// Comparing -----------------------------------------------------------------------

std::vector<BalanceMove> CompareReports(const BalanceReport& before, const BalanceReport& now) {
    std::vector<BalanceMove> moves;
    for (const BalanceLevel& l : now.levels) {
        const BalanceLevel* old = before.Find(l.skill, l.level);
        // Levels or skills found in only one of the sweeps are passed over, so two different
        // ranges are compared where they overlap.
        if (!old) continue;
        BalanceMove m;
        m.skill = l.skill;
        m.level = l.level;
        m.oldWinRate = old->winRate;
        m.newWinRate = l.winRate;
        // The mean is compared rather than the median of the chart, because the stored interval
        // was computed for the mean.
        m.oldSeconds = old->seconds.mean;
        m.newSeconds = l.seconds.mean;
        // Only the older interval is used. If 8 of 10 wins gave 0.490 to 0.943, a new rate of 0.9
        // is no move, while 0.95 or 0.45 is one.
        m.winRate = l.winRate < old->winLow || l.winRate > old->winHigh;
        m.length = l.seconds.mean < old->secondsLow || l.seconds.mean > old->secondsHigh;
        // The same runs give the same figures: an interval of no width is no move.
        if (l.winRate == old->winRate) m.winRate = false;
        if (l.seconds.mean == old->seconds.mean) m.length = false;
        // A level is listed if either figure moved, and carries both pairs of values so that the
        // reader sees the other one too.
        if (m.winRate || m.length) moves.push_back(m);
    }
    return moves;
}

// Only lists what CompareReports found; an empty list gets a sentence of its own, so the output is
// never blank.
std::string CompareText(const std::vector<BalanceMove>& moves) {
    if (moves.empty()) return "no level moved beyond its interval\n";
    std::string s = "levels that moved beyond their interval:\n";
    for (const BalanceMove& m : moves) {
        char line[256];
        // snprintf cuts a line that would not fit the buffer. The blanks that replace the first
        // "(moved)" keep the time column aligned.
        std::snprintf(line, sizeof line,
                      "  %-7s level %-4d win rate %5.1f %% -> %5.1f %%%s   mean time %7.2f s -> "
                      "%7.2f s%s\n",
                      m.skill.c_str(), m.level, m.oldWinRate * 100, m.newWinRate * 100,
                      m.winRate ? " (moved)" : "        ", m.oldSeconds, m.newSeconds,
                      m.length ? " (moved)" : "");
        s += line;
    }
    return s;
}

std::string CompareSvg(const BalanceReport& before, const BalanceReport& now,
                       const std::vector<BalanceMove>& moves) {
    // The heading counts list entries, so a level that moved for two skills counts twice.
    return Picture(now, &before, &moves,
                   std::to_string(moves.size()) + " level(s) moved beyond their interval");
}

}  // namespace app
