#pragma once

// The HTTP client with its request and response types. The path climbs out of
// include/ so that it cannot name this very file.
#include "../../network/HttpRequest.h"
#include "../../network/HttpResponse.h"
#include "../../network/HttpClient.h"
