/*
 * Computes the factors afresh from the director's window size on each call.
 */
#include "helpers/ZukWindow.h"

#include "petal/director.h"

ZukWindow ZukWindow::current() {
    return ofSize(petal::Director::shared().winSize());
}
