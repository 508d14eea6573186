#include "levels/G06.h"

USING_NS_CC;

namespace {

const ChoiceSpec kSpec = {
    "6.  Answer this question upside_down",
    {"REBMUCUC", "K", "ALRIEHT", "FINE"},
    4,
    36,
    "倒着看，都不知道写什么的就是错的了",
    "",
};

}  // namespace

bool G06::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G06::answerCallback, this);
    addBackground();
    ChoiceLevel::addDialog(this, kSpec, answer);

    // The title goes below the buttons here, so they hang from the top of the screen.
    ChoiceLevel::addOptions(this, kSpec, answer, getVisibleSize().height - 220, options);
    for (MenuItem* item : options) {
        for (Node* child : item->getChildren()) {
            if (Label* label = dynamic_cast<Label*>(child)) label->setRotation(180);
        }
    }
    ChoiceLevel::addHint(this, kSpec, options);

    const Vec2 fourth = options[3]->getPosition();
    Label* title = addTitle(kSpec.title, 36, Vec2(fourth.x + 250, fourth.y - 200));
    title->setRotation(180);

    // Turning the whole fourth button over sets its label upright again: the
    // only answer that reads the right way up is the correct one.
    options[3]->setRotation(-180);

    ChoiceLevel::addMenu(this, options);
    return true;
}

void G06::answerCallback(Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
