#pragma once

#include "offerwall/HWAdapter.h"

// The adapter of the offer-wall platform "An". Points move from the player's
// balance at the service into the manager's store: refresh, consume all,
// then store what was consumed. Only one refresh-and-consume round runs at a
// time, so a consumed amount is never overwritten before it is stored.
class AnAdpter : public HWAdapter {
public:
    AnAdpter() = default;
    ~AnAdpter() override;

    void initialize(const rapidjson::Value& entry, void* window, void* viewController) override;
    void show() override;
    void queryScore() override;
    void expenseScore(int points) override;

    void onPointsRefreshed();
    void onPointsConsumed();

    bool isRoundUnderWay() const { return m_roundUnderWay; }

    std::string appKey;
    void* viewController = nullptr;
    int curScore = 0;

private:
    bool m_roundUnderWay = false;   // a refresh or its consume is on its way
    bool m_consumePending = false;  // curScore is waiting for its consume
};
