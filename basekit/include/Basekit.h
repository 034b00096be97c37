// Public interface of libbasekit.so.
#pragma once

#include "basekit/BKExport.h"
#include "basekit/BKLock.h"
#include "basekit/BKLog.h"
#include "basekit/BKSocket.h"
#include "basekit/BKUtil.h"
