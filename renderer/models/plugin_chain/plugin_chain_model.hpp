#pragma once

#include "models/observers/observer_storage.hpp"
#include "models/plugin_chain/plugin_chain_model_data.hpp"

#include <cstdint>
#include <memory>
#include <utility>

namespace vq::odr::models {

// A host instance's plug-in chain as the host last sent it.
class plugin_chain_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void model_changed(const plugin_chain_model& model) = 0;
        virtual void current_plugin_index_changed(std::int32_t index) = 0;
    };

    const plugin_chain_model_data& get_data() const noexcept { return data_; }
    plugin_chain_model_data& data() noexcept { return data_; }

    void set_observer(std::shared_ptr<observer> observer) noexcept { observer_.set(std::move(observer)); }
    void notify_model_changed() const { observer_.notify(&observer::model_changed, *this); }
    void notify_current_plugin_index_changed() const
    {
        observer_.notify(&observer::current_plugin_index_changed, data_.current_plugin_index);
    }

private:
    plugin_chain_model_data data_;
    single_observer<observer> observer_;
};

}  // namespace vq::odr::models
