/*
 * Runs every Google Test case after giving the director a headless OpenGL view.
 */
#include <gtest/gtest.h>

#include "cocos2d.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    cocos2d::Director::getInstance()->setOpenGLView(cocos2d::GLView::createHeadless("shell tests"));
    return RUN_ALL_TESTS();
}
