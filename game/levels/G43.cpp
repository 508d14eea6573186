#include "levels/G43.h"

#include <cstdlib>
#include <vector>

USING_NS_CC;

bool G43::setupLevel() {
    if (!Layer::init()) return false;
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    addChild(LayerColor::create(Color4B::WHITE), 0);
    addHeader();
    addTitle("43.  点击得分，赚够10分");
    createTipDialog("分不在高，够了就好。");
    tipOkItem->setCallback(CC_CALLBACK_1(G43::answerCallback, this));

    LabelTTF* scoreLabel = LabelTTF::create("0", kFont, 48, Size::ZERO, TextHAlignment::CENTER);
    scoreLabel->setColor(Color3B::BLACK);
    scoreLabel->setPosition(w / 2 - 150, 0.8f * h);
    addChild(scoreLabel, 1, kScoreLabelTag);

    Label* caption = Label::createWithSystemFont("得分:", kFont, 40);
    caption->setColor(Color3B::BLACK);
    MenuItemLabel* scoreButton = MenuItemLabel::create(caption, CC_CALLBACK_1(G43::onScoreTouched, this));
    scoreButton->setPosition(w / 2 - 250, 0.8f * h);
    createHint("拼命按’得分‘", Vec2(scoreButton->getPositionX() + 100, scoreButton->getPositionY()));
    TapLevel::keepHintTextOnScreen(this);
    // The marker stands right on the score: let the score show through it.
    hintMarker->setOpacity(140);

    // The line the tiles must not cross.
    LayerColor* line = LayerColor::create(Color4B::BLACK, 860, 3);
    line->setPosition(0, 0.7f * h + 23);
    addChild(line, 2);

    Menu* menu = Menu::create(scoreButton, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);

    TapLevel::listen(this, false, CC_CALLBACK_2(G43::onTouchBegan, this));
    schedule(schedule_selector(G43::spawnTile), 0.8f);
    schedule(schedule_selector(G43::moveTiles), 0.01f);
    return true;
}

void G43::answerCallback(Ref* sender) {
    Node* item = dynamic_cast<Node*>(sender);
    if (item && item->getTag() == kOkTag) goToNextLevel();
}

void G43::showScore() {
    if (Label* label = dynamic_cast<Label*>(getChildByTag(kScoreLabelTag))) label->setString(std::to_string(score));
}

void G43::onScoreTouched(Ref* /*sender*/) {
    if (solved != 0) return;
    ++score;
    showScore();
    if (score != kTargetScore) return;
    // Solving freezes the game: no more tiles, none rises further.
    solve();
    unscheduleAllSelectors();
}

void G43::spawnTile(float /*dt*/) {
    const bool white = rand() % 10 < 5;
    Sprite* tile = Sprite::create(white ? "white.png" : "black.png");
    tile->setTag(white ? kWhiteTileTag : kBlackTileTag);
    // y is a fixed start, not scaled with the screen height.
    tile->setPosition(visibleSize.width / 2 + (rand() % 400) - 200, 200);
    addChild(tile, 0);
    tiles.pushBack(tile);
}

void G43::removeTile(Sprite* tile) {
    tile->removeFromParent();
    tiles.eraseObject(tile);
}

void G43::moveTiles(float /*dt*/) {
    const float line = 0.7f * visibleSize.height;
    std::vector<Sprite*> passed;
    for (Sprite* tile : tiles) {
        tile->setPositionY(tile->getPositionY() + 3);
        if (tile->getPositionY() > line) passed.push_back(tile);
    }
    // Judged after the walk: a wrong answer may open the game-over screen,
    // and the tiles go only once nothing iterates over them.
    for (Sprite* tile : passed) {
        if (tile->getTag() == kBlackTileTag) {
            answerWrongly();
        } else {
            --score;
            showScore();
        }
        removeTile(tile);
    }
}

bool G43::onTouchBegan(Touch* touch, Event* /*event*/) {
    const Vec2 location = touch->getLocation();
    Sprite* hit = nullptr;
    for (Sprite* tile : tiles) {
        if (TapLevel::boxOf(tile).containsPoint(location)) {
            hit = tile;
            break;
        }
    }
    if (!hit) return true;
    if (hit->getTag() == kWhiteTileTag) answerWrongly();
    removeTile(hit);
    return true;
}
