/*
 * On loading, replaces the default white background with an opaque blue-grey.
 */
#include "adSuperViewController.h"

void adSuperViewController::viewDidLoad() { m_background = Colour{56 / 255.0f, 78 / 255.0f, 99 / 255.0f, 1.0f}; }
