/*
 * Builds an endless two-step scale action and runs it on a node, the uniform form passing each
 * factor for both axes.
 */
#include "helpers/ZukPulse.h"

#include "petal/actions_compound.h"
#include "petal/actions_interval.h"
#include "petal/log.h"
#include "petal/node.h"

namespace {

// A uniform scale is the same action with both axes alike (ScaleTo::create).
petal::Action* pulse(const char* call, petal::Node* node, petal::Vec2 from, petal::Vec2 to,
                     float seconds) {
    if (node == nullptr) {
        petal::logWarning("ZukPulse", "%s: no node", call);
        return nullptr;
    }
    petal::ScaleTo* there = petal::ScaleTo::createXY(seconds, to.x, to.y);
    // Returns to `from`, not to the scale found at the start: a node at 0.8 with from 1 and to 1.1
    // goes 0.8, 1.1, 1, 1.1.
    petal::ScaleTo* back = petal::ScaleTo::createXY(seconds, from.x, from.y);
    return node->runAction(petal::RepeatForever::create(petal::Sequence::create({there, back})));
}

}  // namespace

petal::Action* ZukPulse(petal::Node* node, float from, float to, float seconds) {
    return pulse("ZukPulse", node, {from, from}, {to, to}, seconds);
}

petal::Action* ZukPulseXY(petal::Node* node, petal::Vec2 from, petal::Vec2 to, float seconds) {
    return pulse("ZukPulseXY", node, from, to, seconds);
}
