#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game_pch.h"
