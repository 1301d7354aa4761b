#include "petal/actions_instant.h"
#include "petal/log.h"
#include "time/action_checks.h"

namespace petal {

CallFunc* CallFunc::create(std::function<void()> function) {
    if (!function) {
        logWarning(actions::kTag, "CallFunc::create: refused an empty function");
        return nullptr;
    }
    return autoreleased(new CallFunc([call = std::move(function)](Node*) { call(); }, nullptr));
}

CallFunc* CallFunc::createWithNode(std::function<void(Node*)> function) {
    if (!function) {
        logWarning(actions::kTag, "CallFunc::createWithNode: refused an empty function");
        return nullptr;
    }
    return autoreleased(new CallFunc(std::move(function), nullptr));
}

CallFunc* CallFunc::createKeeping(Ref* keep, bool valid, std::function<void(Node*)> function) {
    if (!valid) {
        logWarning(actions::kTag, "CallFunc::createWithMember: refused a null object or method");
        return nullptr;
    }
    return autoreleased(new CallFunc(std::move(function), keep));
}

void CallFunc::update(float /*t*/) {
    // The call may stop this action or drop the last outside reference to it; the manager and
    // any parent hold their own references for the length of the step.
    function_(target());
}

InstantAction* CallFunc::reverse() const {
    return autoreleased(new CallFunc(function_, keep_.get()));
}

}  // namespace petal
