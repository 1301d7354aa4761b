// Placeholder until the action manager lands: nodes run no actions.
#include "petal/node.h"

namespace petal {

Action* Node::runAction(Action* action) {
    return action;
}
void Node::stopAllActions() {}
void Node::stopAction(Action* /*action*/) {}
void Node::stopActionByTag(int /*tag*/) {}
Action* Node::actionByTag(int /*tag*/) const {
    return nullptr;
}
size_t Node::numberOfRunningActions() const {
    return 0;
}

}  // namespace petal
