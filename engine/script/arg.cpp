/*
 * Turns an argument into readable text by visiting its variant, with one overload for each kind it
 * can hold.
 */
#include "engine/script/arg.h"

#include "engine/core/game_object.h"

namespace mv {

std::string Arg::Describe() const {
  struct V {
    std::string operator()(std::monostate) const { return "nothing"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return std::to_string(f); }
    std::string operator()(const std::string& s) const { return '"' + s + '"'; }
    // The name is read only when the Ref tests true, so an empty one is never dereferenced.
    std::string operator()(const Ref<GameObject>& g) const { return g ? "'" + g->name + "'" : "a destroyed object"; }
  };
  return std::visit(V{}, v_);
}

}  // namespace mv
