/*
 * Implements the layer shared by every question level. The constructor fills the table of portrait
 * file names and caches the visible area. onEnter and onExit record the running level in a
 * file-level pointer and register it with PlatformUtil, whose callback reveals the hint only while
 * this level is still current. addBackground builds the background and then the header, which
 * restores the stored "hp" to 5 when it is below 1, then draws the portrait, the points and the
 * hint and share menu. Titles and hints are built by createWrappedLabel, which splits text into
 * UTF-8 characters, measures one label per character and chains them according to
 * planWrappedLayout. Wrong answers, whether from a level or from each expiry of the bomb
 * countdown, lower "hp" and either play a hit animation or replace the scene with the game-over
 * screen.
 */
#include "Base.h"

#include <cctype>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "GameConfig.h"
#include "PlatformUtil.h"
#include "SimpleAudioEngine.h"
#include "levels/PlayOrder.h"
#include "screens/GameOver.h"
#include "splitString.h"

USING_NS_CC;

const char* const Base::kFont = "SentyMARUKO-Elementary";

namespace {

// Set from onEnter until onExit or destruction; getCurrent returns it, and the platform callback
// compares against it before revealing a hint.
Base* s_current = nullptr;

const char* const kFooterFont = "宋体";

const char* const kDefaultHelpLines =
    "我已经卡在这里很久了，谁不来帮我，放学别想走\n"
    "最近一直绞尽脑汁，发现脑容量不够，谁快来帮我啊\n"
    "思源下班了，身为他大弟子的你，快来帮我啊\n"
    "考神在上，学霸庇佑，快帮我解决这关啊\n"
    "小生已经卡死在这关了，愿主打救，阿雷路亚";

// The stored "sex" picks one of the four figures; -1 for none.
int figureTable(int sex) {
    // The constructor orders the rows boy1, boy2, girl1, girl2, so sex 2 maps to row 3 (girl2) and
    // sex 3 to row 2 (girl1).
    switch (sex) {
    case 0: return 0;  // boy 1
    case 1: return 1;  // boy 2
    case 2: return 3;  // girl 2
    case 3: return 2;  // girl 1
    default: return -1;
    }
}

// A missing "sex" key reads as 0, the first boy figure.
int storedSex() { return UserDefault::getInstance()->getIntegerForKey("sex", 0); }

// Sound stays off until "sound" is stored as true; both playEffect and playBackgroundMusic check
// it.
bool soundOn() { return UserDefault::getInstance()->getBoolForKey("sound", false); }

Label* blackLabel(const std::string& text, const char* font, float size) {
    Label* label = Label::createWithSystemFont(text, font, size);
    label->setColor(Color3B::BLACK);
    return label;
}

std::string pointsText(int points) {
    char text[32];
    // The three leading spaces push the number clear of the "X" sign: 4 becomes "   4".
    std::snprintf(text, sizeof text, "   %d", points);
    return text;
}

}  // namespace

Base::Base() {
    static const char* const figures[4] = {"boy1", "boy2", "girl1", "girl2"};
    for (int f = 0; f < 4; ++f) {
        for (int i = 0; i < 5; ++i) {
            char name[32];
            // Row f, column i holds a name such as "boy1_hp01.png" (i = 0) through
            // "boy1_hp05.png"; portraitFile reads column points - 1.
            std::snprintf(name, sizeof name, "%s_hp%02d.png", figures[f], i + 1);
            portraitFiles[f][i] = name;
        }
    }
    Director* director = Director::getInstance();
    // Cached once here; every position computed below is based on these two values.
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
}

Base::~Base() {
    // The pointer is cleared only if it still points here, so a newer level that has already
    // entered keeps its place.
    if (s_current == this) s_current = nullptr;
    PlatformUtil::clearLevelOnScreen(this);
}

Base* Base::getCurrent() { return s_current; }

void Base::onEnter() {
    Layer::onEnter();
    // The registered lambda holds a raw this; the s_current check lets revealHint run only while
    // this level is the current one.
    s_current = this;
    PlatformUtil::setLevelOnScreen(this, [this] {
        if (s_current == this) revealHint();
    });
}

void Base::onExit() {
    Layer::onExit();
    s_current = nullptr;
    PlatformUtil::clearLevelOnScreen(this);
}

bool Base::setupLevel() { return Layer::init(); }

const std::string& Base::portraitFile(int figure, int points) const {
    // The static empty string lets a reference be returned for an unknown figure or for points
    // outside 1..5.
    static const std::string none;
    const int table = figureTable(figure);
    if (table < 0 || points < 1 || points > 5) return none;
    return portraitFiles[table][points - 1];
}

// ---------------------------------------------------------------- furniture

void Base::addBackground() {
    const Vec2 centre(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    // Both pictures sit at the visible centre at z 0, and bg_answer is added second so it draws
    // over bg1.
    for (const char* file : {"bg1.png", "bg_answer.png"}) {
        Sprite* picture = Sprite::create(file);
        picture->setPosition(centre);
        addChild(picture, 0);
    }
    addHeader();
}

void Base::addPortrait(float x, int points) {
    const int sex = storedSex();
    const std::string& file = portraitFile(sex, points);
    // When no portrait matches, portrait is left null so onWrongAnswer has no stale sprite to
    // remove.
    if (file.empty()) {
        log("Base: no portrait for figure %d at %d points", sex, points);
        portrait = nullptr;
        return;
    }
    portrait = Sprite::create(file);
    portrait->setPosition(x, visibleOrigin.y + visibleSize.height / 15);
    addChild(portrait, 998);
}

void Base::addHeader() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const float oy = visibleOrigin.y;
    UserDefault* store = UserDefault::getInstance();

    // A level whose integrity ran out starts again with full points.
    if (store->getIntegerForKey("hp", 0) < 1) {
        store->setIntegerForKey("hp", 5);
        store->flush();
    }
    const int points = store->getIntegerForKey("hp", 0);

    Label* times = blackLabel("X", kFont, 80);
    times->setPosition(w / 2 - 160, oy + h / 15 - 10);
    // The "X", the points label (w/2 - 148) and the portrait (w/2 - 235) together form one row at
    // the bottom of the bar.
    addChild(times, 998, kTimesSignTag);

    log("sex------->%d", storedSex());
    addPortrait(w / 2 - 235, points);

    Label* pointsLabel = blackLabel(pointsText(points), kFont, 80);
    pointsLabel->setPosition(w / 2 - 148, oy + h / 15 - 10);
    // The tag lets onWrongAnswer find this label and rewrite it.
    addChild(pointsLabel, 998, kPointsTag);

    hintButton = MenuItemImage::create("prompt_btn.png", "prompt_btn@2.png", CC_CALLBACK_1(Base::shareForHelp, this));
    hintButton->setTag(kHintButtonTag);
    hintButton->setPosition(w / 2 + 200, h / 15 - 10);
    hintButton->setScale(0.8f);
    Label* hintCaption = blackLabel("提示", kFont, 25);
    // The captions sit 60 above their buttons and are children of the layer, not of the menu.
    hintCaption->setPosition(hintButton->getPositionX(), hintButton->getPositionY() + 60);
    addChild(hintCaption, 0);

    shareButton = MenuItemImage::create("wx.png", "wx2.png", CC_CALLBACK_1(Base::shareToFriends, this));
    shareButton->setPosition(w / 2, h / 15 - 10);
    shareButton->setScale(0.8f);
    shareButton->setTag(kShareButtonTag);
    Label* shareCaption = blackLabel("分享", kFont, 25);
    shareCaption->setPosition(shareButton->getPositionX(), shareButton->getPositionY() + 60);
    addChild(shareCaption, 0);

    // In review the hint button and its caption are hidden and no pulse is scheduled; otherwise
    // the pulse starts after 0.5 s and repeats every 2 s, with a repeat count of 100.
    if (GameConfig::getInstance()->isInReview()) {
        hintButton->setVisible(false);
        hintCaption->setVisible(false);
    } else {
        schedule(schedule_selector(Base::pulseHintButton), 2.0f, 100, 0.5f);
    }

    // The menu sits at the origin so the button positions above act as layer coordinates.
    Menu* menu = Menu::create(hintButton, shareButton, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 998);

    Label* footer = blackLabel("找攻略,请关注微信公众号", kFooterFont, 24);
    footer->setPosition(w / 2 - 60, 0.2f * h);
    addChild(footer);
    Label* account = Label::createWithSystemFont("“旋梦游戏”", kFooterFont, 24);
    account->setColor(Color3B::RED);
    account->setPosition(footer->getPositionX() + 205, 0.2f * h);
    addChild(account);
}

void Base::pulseHintButton(float /*dt*/) {
    if (!hintButton) return;
    // The pulse shrinks to 0.7, grows to 0.9 and settles at the 0.8 set in addHeader; it lasts 1.5
    // s, shorter than the 2 s interval.
    hintButton->runAction(Sequence::create(ScaleTo::create(0.5f, 0.7f), ScaleTo::create(0.5f, 0.9f),
                                           ScaleTo::create(0.5f, 0.8f), nullptr));
}

bool Base::shareHelpRequest() {
    // The online parameter "share_help" replaces the built-in five lines; each line is one
    // candidate message.
    const std::string text = GameConfig::getInstance()->getOnlineParam("share_help", kDefaultHelpLines);
    const std::vector<std::string> lines = splitString(text, '\n');
    if (lines.empty()) {
        log("Base: no help line to share");
        return false;
    }
    const int r = rand();
    // Only the first five lines are ever offered.
    const size_t pick = lines.size() >= 5 ? static_cast<size_t>(r % 5) : static_cast<size_t>(r) % lines.size();
    PlatformUtil::getInstance()->share(kHelpShareId, lines[pick]);
    return true;
}

void Base::sharePlainText() {
    GameConfig* config = GameConfig::getInstance();
    std::string text;
    // One of three online texts is chosen at random, each with a built-in fallback.
    switch (rand() % 3) {
    case 2: text = config->getOnlineParam("share_cn_show_win", "旋梦问答，谁敢来挑战自己的节操？"); break;
    case 1: text = config->getOnlineParam("share_cn_help", "史上最坑爹的问答题，大家一起来掉节操吧！！！"); break;
    default: text = config->getOnlineParam("share_cn_home", "“旋梦问答”我的节操剩余值为5"); break;
    }
    PlatformUtil::getInstance()->share(kPlainShareId, text);
}

// The menu callbacks ignore the sender and forward to the static shares, which other screens can
// call directly.
void Base::shareForHelp(Ref* /*sender*/) { shareHelpRequest(); }

void Base::shareToFriends(Ref* /*sender*/) { sharePlainText(); }

void Base::createHint(const std::string& text, const Vec2& position) {
    // The marker and its red text are stored in members so revealHint can show them later. Both
    // start hidden at z 3, with the text 150 left of and 100 below the marker.
    hintMarker = Sprite::create("prompt.png");
    hintMarker->setPosition(position);
    Label* label = createWrappedLabel(text, kFont, 48, 0, -20, 400);
    label->setColor(Color3B::RED);
    label->setPosition(position.x - 150, position.y - 100);
    hintLabel = label;
    hintMarker->setVisible(false);
    hintLabel->setVisible(false);
    addChild(hintMarker, 3);
    addChild(hintLabel, 3);
}

void Base::revealHint() {
    // The button is disabled so a revealed hint cannot be asked for again. Each member is
    // null-checked, so this is harmless when createHint never ran.
    if (hintButton) hintButton->setEnabled(false);
    if (hintMarker) hintMarker->setVisible(true);
    if (hintLabel) hintLabel->setVisible(true);
}

void Base::createTipDialog(const std::string& text) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    // Alpha 150 of 255. The dim layer (z 999) lies under the frame (1000) and the OK menu (1001),
    // and all three stay hidden until solve.
    dimLayer = LayerColor::create(Color4B(0, 0, 0, 150));
    dimLayer->setPosition(Vec2::ZERO);
    dimLayer->setVisible(false);
    addChild(dimLayer, 999);

    tipFrame = Sprite::create("kuang.png");
    tipFrame->setPosition(w / 2, h / 2);
    tipFrame->setVisible(false);
    addChild(tipFrame, 1000);

    const Size frame = tipFrame->getContentSize();
    Label* explanation = createWrappedLabel(text, kFont, 36, 0, -20, 500);
    explanation->setColor(Color3B::WHITE);
    // The text is positioned in the frame's own coordinates; the point given is where its first
    // character's label is centred.
    explanation->setPosition(frame.width / 2 - 220, frame.height / 2);
    tipFrame->addChild(explanation);

    // The item is created without a callback here.
    tipOkItem = MenuItemImage::create("btn_tick.png", "btn_tick1.png");
    tipOkItem->setPosition(tipFrame->getPositionX() + 199, tipFrame->getPositionY() - 224);
    tipOkItem->setTag(kOkTag);
    tipOkItem->setVisible(false);
    Label* ok = blackLabel("确定", kFont, 36);
    const Size item = tipOkItem->getContentSize();
    ok->setPosition(item.width / 2, item.height / 2);
    tipOkItem->addChild(ok);

    Menu* menu = Menu::create(tipOkItem, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1001);
}

// Only the frame and OK item are replaced; dimLayer keeps its current value, so solve shows no
// shade unless one is passed or createTipDialog ran.
void Base::setTipDialog(Sprite* frame, MenuItem* okItem) {
    tipFrame = frame;
    tipOkItem = okItem;
}

void Base::playEffect(const char* file) {
    // The effect plays once, at pitch 1, pan 0 and gain 1.
    if (soundOn()) CocosDenshion::SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void Base::playBackgroundMusic(const char* file) {
    // The background music loops.
    if (soundOn()) CocosDenshion::SimpleAudioEngine::getInstance()->playBackgroundMusic(file, true);
}

// ------------------------------------------------------------ wrapped text

std::vector<std::string> Base::splitCharacters(const std::string& text) {
    std::vector<std::string> pieces;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        // Lead bytes F0-F7 give 4 bytes, E0-EF give 3, F8-FF give 1, C0-DF give 2, and anything
        // lower gives 1. So "a中" splits into "a" and the three-byte "中".
        if (lead >= 0xF0 && lead <= 0xF7) length = 4;
        else if (lead >= 0xE0) length = lead <= 0xEF ? 3 : 1;
        else if (lead >= 0xC0) length = 2;
        // Stop at a byte that cannot continue the character, so that a broken
        // character never swallows the next one.
        size_t end = i + 1;
        // If a lead byte E4 is followed by 'a', the result is the one-byte piece "\xE4" and then
        // "a"; a character cut short by the end of the text keeps the bytes it has.
        while (end < i + length && end < text.size() &&
               (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
        pieces.push_back(text.substr(i, end - i));
        i = end;
    }
    return pieces;
}

bool Base::isClosingPunctuation(const std::string& c) {
    // Each entry is compared as a whole UTF-8 string, so only a single exact character matches.
    static const char* const kClosing[] = {"，", "。", "、", "？", "！", "：", "；", "）", "》", "」", "』", "”", "’",
                                           "】", "…", ",", ".", "?", "!", ":", ";", ")", "]", "}"};
    for (const char* closing : kClosing)
        if (c == closing) return true;
    return false;
}

bool Base::isOpeningPunctuation(const std::string& c) {
    static const char* const kOpening[] = {"（", "《", "「", "『", "“", "‘", "【", "(", "[", "{"};
    for (const char* opening : kOpening)
        if (c == opening) return true;
    return false;
}

bool Base::isWordCharacter(const std::string& c) {
    if (c.size() == 1) {
        const unsigned char b = static_cast<unsigned char>(c[0]);
        // The byte is cast to unsigned char before isalnum. The apostrophe counts as part of a
        // word, so "don't" never breaks.
        return std::isalnum(b) || b == '_' || b == '\'';
    }
    // Accented Latin letters (two bytes, U+00C0 to U+024F), but not x and the division sign.
    if (c.size() != 2) return false;
    // Decodes the two-byte form: "é" is C3 A9, giving (0x03 << 6) | 0x29 = 0xE9, which is inside
    // the range.
    const unsigned code = (static_cast<unsigned char>(c[0]) & 0x1Fu) << 6 | (static_cast<unsigned char>(c[1]) & 0x3Fu);
    return code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7;
}

std::vector<Base::Placement> Base::planWrappedLayout(const std::vector<Size>& sizes, float spacing, float lineGap,
                                                      float lineWidth, float minLineHeight,
                                                      const std::vector<std::string>& characters) {
    // Element 0 keeps parent -1. With fewer than two characters there is nothing to place.
    std::vector<Placement> plan(sizes.size(), Placement{-1, Vec2::ZERO});
    if (sizes.size() < 2) return plan;
    // The break rules apply only when there is one string per size; otherwise every predicate is
    // false and wrapping is by width alone.
    const bool rules = characters.size() == sizes.size();
    auto closing = [&](size_t i) { return rules && isClosingPunctuation(characters[i]); };
    auto opening = [&](size_t i) { return rules && isOpeningPunctuation(characters[i]); };
    auto blank = [&](size_t i) { return rules && characters[i] == " "; };
    auto inWord = [&](size_t i) { return rules && isWordCharacter(characters[i]); };

    // Where lines start: the running width reaching the line width starts a
    // new one, which restarts from the text's first character's width, not
    // the new line's, as the game always has.
    std::vector<bool> startsLine(sizes.size(), false);
    // Blanks hanging past the end of a line before its closing punctuation:
    // they take no room, so the punctuation follows the blanks that fit.
    std::vector<bool> hanging(sizes.size(), false);
    float running = sizes[0].width;
    size_t lineHead = 0;
    // With every width 36 and lineWidth 500, running reaches 14 × 36 = 504 at i = 13, so character
    // 13 starts line two.
    for (size_t i = 1; i < sizes.size(); ++i) {
        running += sizes[i].width;
        // Closing punctuation never starts a line: running keeps growing past the width and the
        // next other character breaks instead.
        if (running < lineWidth || closing(i)) continue;
        size_t start = i;
        if (blank(i)) {
            // Blanks before closing punctuation would put it at the head of
            // the next line. A bracket holding only blanks moves whole to the
            // next line, so the blank left for a word stays in one piece;
            // otherwise the blanks and the punctuation stay on this line.
            size_t after = i;
            while (after < sizes.size() && blank(after)) ++after;
            // The walk back stops at lineHead + 1, so the bracket can never be the current line's
            // own head.
            if (after < sizes.size() && closing(after)) {
                size_t first = i;
                while (first > lineHead + 1 && blank(first - 1)) --first;
                if (first - 1 > lineHead && opening(first - 1)) {
                    start = first - 1;
                } else {
                    // The blanks are marked hanging and i jumps to the last blank; the next pass
                    // reaches the closing punctuation, which cannot break, so the line ends after
                    // it.
                    for (size_t k = i; k < after; ++k) hanging[k] = true;
                    i = after - 1;
                    continue;
                }
            }
        } else if (inWord(i) && inWord(i - 1)) {
            size_t wordStart = i - 1;
            while (wordStart > lineHead + 1 && inWord(wordStart - 1)) --wordStart;
            // Example: the line starts at 0 and "ab cdef" overflows at f. The walk stops at c (3),
            // and since the blank before it is not a word character, "cdef" moves to the next
            // line. A word reaching back to the line head breaks where the width ran out.
            if (wordStart > lineHead && !inWord(wordStart - 1)) start = wordStart;
        }
        startsLine[start] = true;
        lineHead = start;
        // The new running width is sizes[0] plus the widths of the characters already carried to
        // the new line, following the rule described above.
        running = sizes[0].width;
        for (size_t k = start + 1; k <= i; ++k) running += sizes[k].width;
    }

    lineHead = 0;
    for (size_t i = 1; i < sizes.size(); ++i) {
        if (startsLine[i]) {
            // The next line's centre lies one line box plus the gap below the
            // head's centre; with a box of exactly the head's height this is
            // -height/2 - gap from the head's bottom.
            const float head = sizes[lineHead].height;
            const float box = std::max(head, minLineHeight);
            // Positions are relative to the head's bottom-left with anchor y 0.5. For a head 40
            // high, a box of 69 and a gap of -20, y = 20 - 69 + 20 = -29, which is 49 below the
            // head's centre.
            plan[i] = Placement{static_cast<int>(lineHead), Vec2(0, 0.5f * head - box - lineGap)};
            lineHead = i;
        } else {
            // A character after a hanging blank advances by zero, so hanging blanks overlap one
            // another.
            const float advance = hanging[i - 1] ? 0 : sizes[i - 1].width;
            // Each character is centred on its predecessor's middle height. After a 36-wide
            // character with spacing 0 it sits at x 36.
            plan[i] = Placement{static_cast<int>(i - 1), Vec2(advance + spacing, sizes[i - 1].height * 0.5f)};
        }
    }
    return plan;
}

Label* Base::createWrappedLabel(const std::string& text, const std::string& font, float fontSize, float spacing,
                                float lineGap, float lineWidth) {
    std::vector<std::string> characters = splitCharacters(text);
    // An empty text still produces one empty label, so labels[0] always exists to return.
    if (characters.empty()) characters.emplace_back();

    std::vector<Label*> labels;
    std::vector<Size> sizes;
    labels.reserve(characters.size());
    sizes.reserve(characters.size());
    for (const std::string& c : characters) {
        Label* label = Label::createWithSystemFont(c, font, fontSize);
        label->setHorizontalAlignment(TextHAlignment::CENTER);
        labels.push_back(label);
        Size size = label->getContentSize();
        // Titles leave blanks of spaces for the words laid over them.
        if (c == " ") size.width = fontSize * kWrappedSpace;
        sizes.push_back(size);
    }
    const std::vector<Placement> plan =
        planWrappedLayout(sizes, spacing, lineGap, lineWidth, fontSize * kWrappedLineBox, characters);
    for (size_t i = 1; i < labels.size(); ++i) {
        labels[i]->setAnchorPoint(Vec2(0, 0.5f));
        labels[i]->setPosition(plan[i].position);
        // Every label hangs on another label and label 0 keeps its default centred anchor, so
        // moving the returned label moves the whole text.
        labels[plan[i].parent]->addChild(labels[i]);
    }
    return labels[0];
}

// ---------------------------------------------------------- the level frame

Label* Base::addTitle(const std::string& text, float fontSize) {
    // The default position uses the visible size without adding visibleOrigin.
    return addTitle(text, fontSize, Vec2(visibleSize.width / 2 - 250, visibleSize.height - 180));
}

Label* Base::addTitle(const std::string& text, float fontSize, const Vec2& position) {
    Label* title = createWrappedLabel(text, kFont, fontSize, 0, -20, 500);
    title->setColor(Color3B::BLACK);
    title->setPosition(position);
    addChild(title, 1);
    return title;
}

void Base::solve(int flags, Node* dim) {
    if (tipFrame) tipFrame->setVisible(true);
    if (tipOkItem) tipOkItem->setVisible(true);
    // A dim node passed in replaces dimLayer. Every step is null-checked, so a level without a
    // dialog still counts as solved.
    if (Node* shade = dim ? dim : dimLayer) shade->setVisible(true);
    if (!(flags & kKeepHintButton) && hintButton) hintButton->setEnabled(false);
    // With flags = 3 the dialog is shown, the hint button stays usable and solved is not raised.
    if (!(flags & kKeepUnsolved)) ++solved;
    playEffect("corrent.mp3");
}

void Base::goToNextLevel() {
    Scene* next = PlayOrder::createNextScene(_levelName);
    // When no successor can be opened, the level stays on screen.
    if (!next) {
        log("%s: staying, its successor cannot be opened", _levelName.c_str());
        return;
    }
    Director::getInstance()->replaceScene(next);
}

int Base::getLevelId() const {
    const PlayOrder::Entry* entry = PlayOrder::find(_levelName);
    // A level missing from the play order reports id 0.
    return entry ? entry->levelId : 0;
}

Scene* Base::sceneWith(Base* level) {
    // A failed create yields a null scene rather than an empty one.
    if (!level) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(level);
    return scene;
}

// ------------------------------------------------ integrity and countdown

void Base::onWrongAnswer(int levelId) {
    // Wrong answers during the 0.9 s hit animation or after game over cost nothing, so repeated
    // taps are charged once.
    if (hitAnimating || gameOverRequested) return;

    UserDefault* store = UserDefault::getInstance();
    // A missing "hp" reads as 0, so the result -1 leads straight to the game-over branch.
    const int left = store->getIntegerForKey("hp", 0) - 1;
    store->setIntegerForKey("hp", left);
    store->flush();
    log("hp = %d", left);

    PlatformUtil::getInstance()->showInterstitial();

    const int points = store->getIntegerForKey("hp", 0);
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    if (points > 0) {
        const int sex = storedSex();
        // Sex 2 and 3 are the girl figures according to figureTable.
        hitPicture = Sprite::create(sex == 2 || sex == 3 ? "hit02.png" : "hit01.png");
        hitPicture->setPosition(visibleOrigin.x + w / 2, visibleOrigin.y + h / 2);
        addChild(hitPicture, 1001);
        hitPicture->runAction(Sequence::create(ScaleTo::create(0.3f, 0.9f), ScaleTo::create(0.3f, 1.2f),
                                               ScaleTo::create(0.3f, 1.0f),
                                               CallFunc::create(CC_CALLBACK_0(Base::onHitDone, this)), nullptr));

        if (portrait) removeChild(portrait);
        // The portrait is rebuilt at w/2 - 240 for the new point count; a point count outside 1..5
        // leaves it null.
        addPortrait(w / 2 - 240, points);

        if (Label* label = dynamic_cast<Label*>(getChildByTag(kPointsTag))) label->setString(pointsText(points));

        playEffect("Za.mp3");
        hitAnimating = true;
        return;
    }

    // No touch or menu may reach the level any more, not even in this frame.
    gameOverRequested = true;
    Director* director = Director::getInstance();
    // Every listener of the dispatcher is removed, not only this level's, before the game-over
    // scene is requested with the given id.
    director->getEventDispatcher()->removeAllEventListeners();
    if (Scene* over = GameOver::createScene(levelId)) director->replaceScene(over);
}

void Base::onHitDone() {
    if (hitPicture) {
        hitPicture->removeFromParent();
        hitPicture = nullptr;
    }
    hitAnimating = false;
}

void Base::startBomb() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    // The displayed countdown starts at 10 and drops by one per tick.
    bombSeconds = 10;

    Sprite* bomb = Sprite::create("bomb.png");
    bomb->setPosition(w / 2 + 220, 0.82f * h);
    addChild(bomb, 1);

    Label* count = Label::createWithSystemFont("10", kFont, 64);
    count->setColor(Color3B::RED);
    count->setHorizontalAlignment(TextHAlignment::CENTER);
    count->setPosition(w / 2 + 185, 0.8f * h - 5);
    addChild(count, 2, kBombLabelTag);

    // One tick per second, with no repeat limit, until stopBomb.
    schedule(schedule_selector(Base::onBombTick), 1.0f);
}

void Base::onBombTick(float /*dt*/) {
    --bombSeconds;
    if (bombSeconds <= 0) {
        // On reaching 0 the level is charged as id 50, the bomb sound plays and the count restarts
        // at 10, so the label then shows "10".
        onWrongAnswer(50);
        playEffect("bomb.mp3");
        bombSeconds = 10;
    }
    // The tick sound plays on every tick, including the one that explodes.
    playEffect("daojishi.mp3");
    if (Label* label = dynamic_cast<Label*>(getChildByTag(kBombLabelTag))) {
        label->setString(std::to_string(bombSeconds));
    }
}

// This also cancels the hint pulse scheduled in addHeader.
void Base::stopBomb() { unscheduleAllSelectors(); }
