// The redemption page: /cash.html?value=&total=&dollar=&type= as the game opens it. The page, not the game,
// decides whether the balance may be redeemed. Every value from the address is shown as text.
"use strict";

const BALANCES = [
    { name: "Lottery points", unit: " points" },
    { name: "Dollars", unit: "" },
    { name: "GC", unit: " GC" },
];

// A non-negative amount as the game writes it: digits, with two decimals for dollars.
function parseAmount(text) {
    if (typeof text !== "string" || !/^\d{1,12}(\.\d{1,2})?$/.test(text)) {
        return null;
    }
    return Number(text);
}

// The redemption the query asks for, or { error } when a value is missing or malformed.
function readRedemption(params) {
    const typeText = params.get("type");
    const type = /^[0-2]$/.test(typeText || "") ? Number(typeText) : null;
    const value = parseAmount(params.get("value"));
    const total = parseAmount(params.get("total"));
    const dollarText = params.get("dollar");
    const dollar = /^\d{1,9}$/.test(dollarText || "") ? Number(dollarText) : null;
    if (type === null || value === null || total === null || dollar === null) {
        return { error: "This redemption link is incomplete or damaged. Open it again from the game." };
    }
    return { type, value, total, dollar, valueText: params.get("value"), totalText: params.get("total") };
}

function canRedeem(redemption) {
    return !redemption.error && redemption.total > 0 && redemption.value >= redemption.total;
}

function progress(redemption) {
    if (redemption.total <= 0) {
        return 0;
    }
    return Math.min(1, redemption.value / redemption.total);
}

function formatAmount(type, text) {
    return type === 1 ? "$" + text : text + BALANCES[type].unit;
}

function showStatus(text, kind) {
    const status = document.getElementById("status");
    status.textContent = text;
    status.className = "status " + (kind || "");
}

async function redeem(redemption, button) {
    button.disabled = true;
    showStatus("Sending your request\u2026");
    try {
        const answer = await fetch("/dev/page/redeem", {
            method: "POST",
            headers: { "Content-Type": "application/json" },
            body: JSON.stringify({
                type: redemption.type,
                value: redemption.value,
                total: redemption.total,
                dollar: redemption.dollar,
            }),
        });
        const envelope = await answer.json();
        if (envelope.code === 200) {
            showStatus("Your request was received (no. " + envelope.data.requestId + "). We will be in touch.", "good");
            return;
        }
        showStatus("The request was refused: " + envelope.message, "bad");
    } catch (error) {
        showStatus("The server could not be reached. Try again in a moment.", "bad");
    }
    button.disabled = false;
}

function show() {
    const redemption = readRedemption(new URLSearchParams(window.location.search));
    if (redemption.error) {
        document.getElementById("details").classList.add("hidden");
        showStatus(redemption.error, "bad");
        return;
    }
    const balance = BALANCES[redemption.type];
    document.getElementById("balance-name").textContent = balance.name;
    document.getElementById("amount").textContent = formatAmount(redemption.type, redemption.valueText);
    document.getElementById("target").textContent = formatAmount(redemption.type, redemption.totalText);
    document.getElementById("cash").textContent = "$" + redemption.dollar;
    document.getElementById("bar").style.width = (progress(redemption) * 100).toFixed(1) + "%";
    const button = document.getElementById("redeem");
    if (canRedeem(redemption)) {
        document.getElementById("hint").textContent = "Your balance has reached its target.";
        button.disabled = false;
        button.addEventListener("click", () => redeem(redemption, button));
    } else {
        document.getElementById("hint").textContent = "Keep playing: redeem when your balance reaches the target.";
    }
}

if (typeof document !== "undefined") {
    document.addEventListener("DOMContentLoaded", show);
}
if (typeof module !== "undefined") {
    module.exports = { parseAmount, readRedemption, canRedeem, progress, formatAmount };
}
