/*
 * Stores the table of node functions and lets Hold pair one retain with one release through it;
 * install() must run before either.
 */
#include "time/node_calls.h"

#include <cassert>

namespace petal::node_calls {
namespace {

constinit Calls calls;

}  // namespace

void install(const Calls& given) {
    calls = given;
}

const Calls& installed() {
    assert(calls.retain != nullptr && "a node exists before its calls are installed");
    return calls;
}

Hold::Hold(Node* node) : node_(node) {
    installed().retain(node_);
}

Hold::~Hold() {
    installed().release(node_);
}

}  // namespace petal::node_calls
