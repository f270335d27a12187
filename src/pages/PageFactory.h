#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace kavix {

class TClassDevice;
class TPageServices;
class TPageSet;

// The page set of a device class, made by its model's entry in the pages' table (by model
// code); a model without an entry gets the base set, which has no pages. A new model adds its
// page set there.
std::unique_ptr<TPageSet> CreatePageSet(TClassDevice& device, TPageServices* services);

// The skin of the first page of every model with pages, in registry order: start-up reads the
// first model's ahead.
QStringList FirstPageSkins();

} // namespace kavix
