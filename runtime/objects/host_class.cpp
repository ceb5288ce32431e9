#include "host_class.h"

#include "../../host/exchange_host.h"
#include "../../host/host_environment.h"

PyHostClassBase::PyHostClassBase(const char* delegate_class)
    : m_assembly(ExchangeHost::get_instance().get_assembly_name()), m_delegate_class(delegate_class) {}

bool PyHostClassBase::bind_slot(const char* member, void** slot) {
    int32_t status = HostEnvironment::instance().try_create_delegate(m_assembly, m_delegate_class, member, slot);
    if (status == 0) return true;
    m_error = missing_method_error_message(m_assembly, m_delegate_class, member, status);
    m_not_valid = true;
    return false;
}
