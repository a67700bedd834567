/// @file StaticVariableClass.h
/// Names of the gameplay analytics events and their parameters.
#pragma once

#include <string_view>

// Holds compile-time string constants, so that reports can share one spelling of an event or
// parameter name instead of repeating literals.
class StaticVariableClass {
public:
    // The text ends in a capital ID, unlike the member's name; it is the text that a report
    // carries.
    static constexpr std::string_view level_Id = "level_ID";
    static constexpr std::string_view time = "time";
    static constexpr std::string_view environmentKey = "environment";
    static constexpr std::string_view levelStartKey = "level_start";
    static constexpr std::string_view levelCompleteKey = "level_complete";
    // Failing on time and failing on space are separate event names, so the two can be counted
    // apart without a parameter.
    static constexpr std::string_view levelFailTimeKey = "level_fail_time";
    static constexpr std::string_view levelFailSpaceKey = "level_fail_space";
    static constexpr std::string_view levelPauseKey = "level_pause";
    static constexpr std::string_view levelResumeKey = "level_resume";
    static constexpr std::string_view level_ad = "level_ad";
    static constexpr std::string_view level_ad_detail = "level_ad_detail";
    static constexpr std::string_view inapp_purchase = "inapp_purchase";
    static constexpr std::string_view tutorial_step_complete = "tutorial_step_complete";
};
