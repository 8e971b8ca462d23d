// The host runtime interface that the model library is written against.
#pragma once

#include "qxbase/host/qx_api.h"
#include "qxbase/host/qx_values.h"
#include "qxbase/host/qx_objects.h"
#include "qxbase/host/qx_properties.h"
#include "qxbase/host/qx_model.h"
#include "qxbase/host/qx_matrix.h"
#include "qxbase/host/qx_links.h"
#include "qxbase/host/qx_procedure.h"
