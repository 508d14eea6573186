/*
 * Question 22 adds four tappable animal pictures in the corners around the title to TrickLevel's
 * dialog and four options. The turtle picture is the trick item that answers correctly. The hint
 * points at it and is kept on screen by TapLevel.
 */
#include "levels/G04.h"

#include "levels/TapLevel.h"

USING_NS_CC;

bool G04::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G04::answerCallback, this);
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    addBackground();
    Label* title = addTitle(
        "22.  中国古代将青龙、白虎、朱雀、玄武四种动物称之为四灵之物,并将东南西北四个方位与之相配,"
        "其中与北方相配的动物是?");
    const float ty = title->getPositionY();
    TrickLevel::addDialog(this, "我就客串下乌龟藏那么一会就被你找到了？!╮ (╯▽╰) ╭", answer);

    TrickLevel::addOptions(this, {"麒麟", "白虎", "青龙", "朱雀"}, ty - 280, answer, options);
    // Four animals in the corners around the question.
    static const char* const kPictures[4] = {"gui.png", "cat.png", "snake.png", "bird.png"};
    // The two top corners are 160 below the top edge, and the two bottom ones 80 below a quarter
    // of the height, each 280 to either side of centre. With a screen of 720 by 1280 they are (80,
    // 1120), (640, 1120), (80, 240) and (640, 240).
    const Vec2 corners[4] = {Vec2(w / 2 - 280, h - 160), Vec2(w / 2 + 280, h - 160), Vec2(w / 2 - 280, h / 4 - 80),
                             Vec2(w / 2 + 280, h / 4 - 80)};
    for (int i = 0; i < 4; ++i) {
        MenuItem* picture = MenuItemImage::create(kPictures[i], kPictures[i], answer);
        picture->setTag(i + 5);
        picture->setScale(0.8f);
        picture->setPosition(corners[i]);
        pictures[i] = picture;
    }

    // The hint must exist before keepHintTextOnScreen, which moves its label.
    createHint("点击'乌龟'", pictures[0]->getPosition());
    hintLabel->setPosition(hintMarker->getPosition() + Vec2(-40, -100));
    // The turtle sits in the very corner: its hint text would start off the screen.
    TapLevel::keepHintTextOnScreen(this);

    // The turtle goes in as the trick item; the other three pictures join the decoy options.
    TrickLevel::addMenus(this, {options[0], options[1], options[2], options[3], pictures[1], pictures[2], pictures[3]},
                         pictures[0]);
    return true;
}

void G04::answerCallback(Ref* sender) { TrickLevel::answer(this, sender, schedule_selector(G04::onCorrectAnswer)); }

void G04::onCorrectAnswer(float /*dt*/) { solve(); }
