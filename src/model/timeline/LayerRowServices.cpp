/*
 * Holds the one shared set of layer-row services, built with its defaults on first use.
 */
#include "model/timeline/LayerRowServices.h"

#include "foundation/SettingKeys.h"

namespace vantor {

namespace {
constexpr double DefaultFrameRate = 12;
}

LayerRowServices &layerRowServices()
{
    static LayerRowServices services{QImage(), [] { return DefaultFrameRate; }, [] { return GetFlgWaveDisp(); }, {}, {}};
    return services;
}

} // namespace vantor
