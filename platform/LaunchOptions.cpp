/*
 * Holds one shared set of launch options, created on first use.
 */
#include "LaunchOptions.h"

LaunchOptions& LaunchOptions::current() {
    static LaunchOptions options;
    return options;
}
