/*
 * Builds the shared clip name list on the first Instance() call.
 */
#include "game/table/AudioResource.h"

AudioResource& AudioResource::Instance() {
    static AudioResource sInstance;
    return sInstance;
}
