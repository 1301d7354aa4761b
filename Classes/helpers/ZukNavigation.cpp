#include "helpers/ZukNavigation.h"

#include "petal/director.h"

void ZukNavigation::presentView(petal::Scene* scene) {
    petal::Director::shared().replaceScene(scene);
}
