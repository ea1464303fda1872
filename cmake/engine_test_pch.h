#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_pch.h"
