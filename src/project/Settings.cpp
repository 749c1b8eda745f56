/*
 * Returns the two build-time address macros; with no default given here, the build must define
 * both.
 */
#include "project/Settings.h"

namespace tarvelon::project::settings {

const char* authorWebAddress()
{
    return TARVELON_AUTHOR_WEB_ADDRESS;
}

const char* sponsorUrl()
{
    return TARVELON_SPONSOR_URL;
}

}  // namespace tarvelon::project::settings
