/*
 * Keeps the installed hooks, falling back to a silent default whenever none is set.
 */
#include "store/StoreHooks.h"

namespace store {

namespace {
StoreHooks g_default;
StoreHooks* g_hooks = &g_default;
} // namespace

StoreHooks& storeHooks()
{
    return *g_hooks;
}

void setStoreHooks(StoreHooks* hooks)
{
    g_hooks = hooks ? hooks : &g_default;
}

} // namespace store
