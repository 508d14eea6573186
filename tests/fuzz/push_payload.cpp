// Push payloads and launch coins: the input is KEY=VALUE lines, delivered as
// a push message's extras, as a remote notification and as the user info of
// the local notification the game was launched from.
#include <sstream>

#include "FuzzSupport.h"
#include "Notifications.h"
#include "SecondPushService.h"
#include "zuzided.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::resetGame();
    PushNotification message;
    message.hasExtras = true;
    std::istringstream lines(fuzz::text(data, size));
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        message.extras[line.substr(0, eq)] = line.substr(eq + 1);
    }
    zuzided* z = zuzided::shareApplication();
    z->receiveMessageNotification(message);
    z->handleRemoteNotication(message.extras);
    z->recieveLoacalNotification(&message.extras);
    return 0;
}
