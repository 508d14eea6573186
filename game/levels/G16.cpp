/*
 * Builds a trick question: four verse buttons are wrong choices, and a word label placed in the
 * title's blank is the answer. All five items share one callback, which passes the tap and
 * onCorrectAnswer's selector to TrickLevel::answer.
 */
#include "levels/G16.h"

USING_NS_CC;

bool G16::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G16::answerCallback, this);
    const float w = visibleSize.width;

    addBackground();
    Label* title = addTitle("16.  选择正确的答案就           ？");
    const float ty = title->getPositionY();
    // x = w/2 + 150 at the title's own Y puts the word into the title's gap.
    trickItem = TrickLevel::createTrickLabel("过关", 36, Vec2(w / 2 + 150, ty), answer);
    TrickLevel::addDialog(this, "卧槽，居然被你抓住要点了。", answer);
    createHint("点击过关", trickItem->getPosition());
    // The hint text is moved 80 left and 40 below the marker createHint set.
    hintLabel->setPosition(hintMarker->getPosition() + Vec2(-80, -40));

    // Verses on big buttons, each wrapped inside its button.
    static const char* const kVerses[4] = {
        "垂死病中惊坐起,笑问客从何处来",
        "问君能有几多愁,别是一番滋味在心头",
        "一朝被蛇咬,处处闻啼鸟",
        "十年生死两茫茫,钱包没钱好彷徨",
    };
    for (int i = 0; i < 4; ++i) {
        MenuItem* item = MenuItemImage::create("anniu_big_01.png", "anniu_big_02.png", answer);
        // Buttons step down 150 from 130 below the title, so the third, i = 2, sits at ty - 430;
        // its verse label gets tag 6 + i.
        item->setPosition(w / 2, ty - 130 - 150 * i);
        item->setTag(i + 1);
        const Size size = item->getContentSize();
        Label* verse = createWrappedLabel(kVerses[i], kFont, 33, 0, -20, 400);
        verse->setColor(Color3B::BLACK);
        verse->setPosition(size.width / 2 - 180, size.height / 2 + 27);
        item->addChild(verse, 0, 6 + i);
        options[i] = item;
    }
    // The third verse is the only one on a single line: centre it vertically.
    if (Node* single = options[2]->getChildByTag(8)) {
        const Size size = options[2]->getContentSize();
        single->setPosition(size.width / 2 - 180, size.height / 2);
    }

    TrickLevel::addMenus(this, {options[0], options[1], options[2], options[3], trickItem}, nullptr);
    return true;
}

void G16::answerCallback(Ref* sender) { TrickLevel::answer(this, sender, schedule_selector(G16::onCorrectAnswer)); }

void G16::onCorrectAnswer(float /*dt*/) { solve(); }
