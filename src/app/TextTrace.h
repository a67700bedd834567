/// @file TextTrace.h
/// `--trace-text NAME`: logs every change of a named label's text with the
/// game time, so a run's log shows what a counter showed frame by frame.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Component.h"

namespace engine {
class World;
}

namespace app {

/// Lives on an object that survives scene loads. Each frame it reads the
/// text of every widget named in `names` (the first live one of that name)
/// and logs "Trace: NAME "TEXT" at S s" when it differs from the last one
/// logged; a widget that disappears is logged once as gone.
class TextTrace : public engine::Component {
public:
    void Watch(std::vector<std::string> names);
    void LateUpdate() override;

    /// Adds the tracer to `world` when `names` is not empty.
    static void Install(engine::World& world, const std::vector<std::string>& names);

private:
    struct Watched {
        std::string name;
        std::string shown;
        bool present = false;
    };
    std::vector<Watched> watched_;
};

}  // namespace app
