/*
 * Finds the entry of sideChoices for a side, or for its script and file number, by a linear scan,
 * and gives null when no entry matches.
 */
#include "areas/AreaProperties.h"

namespace tarvelon::areas {

const SideChoice* sideChoice(Side side)
{
    for (const SideChoice& choice : sideChoices)
        if (choice.side == side)
            return &choice;
    return nullptr;
}

const SideChoice* sideNumbered(std::int64_t number)
{
    for (const SideChoice& choice : sideChoices)
        if (choice.number == number)
            return &choice;
    return nullptr;
}

}  // namespace tarvelon::areas
