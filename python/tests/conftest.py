# SPDX-License-Identifier: GPL-3.0-or-later
"""corvane-cli beside the module it is compared with: both from the same build."""

import decimal
import json
import os
import subprocess

import pytest

import corvane

CLI = os.environ.get("CORVANE_CLI", "")


def pytest_sessionstart(session):
    # A run that found another corvane, or no program to compare with, would prove nothing.
    if not os.path.isfile(CLI):
        raise pytest.UsageError("CORVANE_CLI must name the corvane-cli of the build under test")
    build = os.path.dirname(os.path.dirname(os.path.realpath(CLI)))
    if not os.path.realpath(corvane._corvane.__file__).startswith(build + os.sep):
        raise pytest.UsageError(f"corvane was imported from {corvane._corvane.__file__}, not from {build}")


def plain(value):
    """The shortest plain decimal that reads back to value, worked out apart from the module: the
    digits of Python's repr (the shortest that round-trip) without an exponent."""
    if isinstance(value, str):
        return value
    if isinstance(value, int):
        return str(value)
    text = format(decimal.Decimal(repr(float(value))), "f")
    return text.rstrip("0").rstrip(".") if "." in text else text


def cli_args(command, case):
    args = [command]
    for key, value in case.items():
        if value is None:
            continue
        option = {"start": "from", "stop": "to"}.get(key, key)
        args += ["--" + option, plain(value)]
    return args


def run_cli(*args, check_status=None):
    done = subprocess.run([CLI, *args], capture_output=True)
    if check_status is not None:
        assert done.returncode == check_status, done.stderr
    return done


def cli_json(*args):
    done = run_cli(*args, "--format", "json")
    assert done.returncode in (0, 1), done.stderr
    return json.loads(done.stdout)


@pytest.fixture
def cli():
    return run_cli
