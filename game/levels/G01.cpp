#include "levels/G01.h"

USING_NS_CC;

namespace {

const ChoiceSpec kSpec = {
    "1.  一口能吞二泉三江四海五湖水孤胆敢入十方百姓千家万户门",
    {"热水瓶", "茶杯", "饮水机", "水桶"},
    1,
    36,
    "我看你骨骼惊奇,必是练武奇才,将来维护宇宙正义与和平的重任就交给你了!",
    "",
};

}  // namespace

bool G01::setupLevel() {
    if (!Layer::init()) return false;
    // Every start at the first question brings the level music and full
    // integrity, stored before the header reads it.
    playBackgroundMusic("AnswerBg.mp3");
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("hp", 5);
    store->flush();
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G01::answerCallback, this), options);
    return true;
}

void G01::answerCallback(Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
