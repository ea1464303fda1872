#include "data/loader/table_store.h"
#include "engine/pending.h"

std::shared_ptr<ITableStore> MakeBundleTableStore() {
    Pending("reading table files from the asset bundles");
    return nullptr;
}
