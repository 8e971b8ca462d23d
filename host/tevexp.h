// The host runtime interface that the model library is written against.
#pragma once

#include "host/qx_api.h"
#include "host/qx_values.h"
#include "host/qx_objects.h"
#include "host/qx_properties.h"
#include "host/qx_model.h"
#include "host/qx_matrix.h"
#include "host/qx_links.h"
#include "host/qx_procedure.h"
