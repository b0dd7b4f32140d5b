#pragma once
// What every age's node cases share: a case names each object of its node
// after the member that names it ("m_panel[1]" names "m_panel_1"), so a test
// finds an object, a row or a member of the case by the member's name, and
// loads the case on a fresh bed.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/loading/node_location.h"
#include "tests/game/support/node_load.h"
#include "tests/game/support/robustness.h"

namespace vt {
class TVBase;
class TVVideo;
}  // namespace vt

namespace vt::gametest {

class BehaviourTestBed;

// An age's cases by class key, each made afresh when asked for.
using CaseMakers = std::map<std::string_view, std::function<BehaviourCase()>>;
// The case of `key`; fails the test when there is none.
BehaviourCase CaseOf(const CaseMakers& makers, std::string_view key);
std::vector<std::string_view> KeysOf(const CaseMakers& makers);

// The object a member names: its name with "[i]" as "_i".
std::string ObjectOf(std::string_view member);
// The path of the object `name` in the case's node.
std::string InNode(const BehaviourCase& c, std::string_view name);

// The case's state row of `path`; fails the test when it has none.
StateRow& StateOf(BehaviourCase& c, std::string_view path);
// The case's member; fails the test when it has none.
ManifestMember& MemberOf(BehaviourCase& c, std::string_view name);

NodeRecipe RecipeOf(const BehaviourCase& c);
// A fresh bed, readied by the case's prepare, with the case's state and its
// node loaded; `previous` is loaded first when given.
std::unique_ptr<BehaviourTestBed> LoadedCase(const BehaviourCase& c, const TVNodeLocation* previous = nullptr);

// The object named after `member`; nil when there is none.
TVBase* ObjectNamed(BehaviourTestBed& bed, std::string_view member);
TVVideo* VideoNamed(BehaviourTestBed& bed, std::string_view member);
// What the panel named after `member` shows; nil when there is none.
TVBase* ShownOn(BehaviourTestBed& bed, std::string_view member);
// The hotspot named after `member` is there and enabled.
bool HotspotOn(BehaviourTestBed& bed, std::string_view member);

}  // namespace vt::gametest
