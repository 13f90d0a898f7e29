// The switch page: /index.html?a=<packed> as the game opens it. The game packs its balance sheet as
// Base64 of a JSON object {deviceId, platform, appName, assets: [{code, value, targetValue, award} x 3]} and
// then swaps every occurrence of the five characters at index 5 with those at index 15. The same swap,
// taken again with the pieces now found at index 5 and 15, undoes it.
"use strict";

const PIECE = 5;
const FIRST = 5;
const SECOND = 15;
const PLACEHOLDER = "$$$$$$$$";

const KINDS = [
    { name: "Lottery points", amount: (n) => String(n) },
    { name: "Dollars", amount: (cents) => "$" + (cents / 100).toFixed(2) },
    { name: "GC", amount: (n) => String(n) },
];

// Every occurrence of the piece at FIRST swapped with every occurrence of the piece at SECOND, in the
// game's order (first through a placeholder Base64 never contains).
function swapPieces(text) {
    const a = text.substr(FIRST, PIECE);
    const b = text.substr(SECOND, PIECE);
    return text.split(a).join(PLACEHOLDER).split(b).join(a).split(PLACEHOLDER).join(b);
}

// The value of "a" exactly as the game wrote it: URLSearchParams would turn the "+" of Base64 into spaces.
function packedFrom(search) {
    for (const pair of search.replace(/^\?/, "").split("&")) {
        if (pair.startsWith("a=")) {
            try {
                return decodeURIComponent(pair.substring(2)).replace(/ /g, "+");
            } catch (error) {
                return null;
            }
        }
    }
    return null;
}

function isWholeNumber(value) {
    return typeof value === "number" && Number.isInteger(value);
}

// { payload } when the text unpacks to the game's balance sheet, { error } otherwise.
function unpackPayload(packed) {
    const failed = { error: "These balances cannot be read. Open this page again from the game." };
    if (typeof packed !== "string" || packed.length < SECOND + PIECE || !/^[A-Za-z0-9+/]+={0,2}$/.test(packed)) {
        return failed;
    }
    let payload;
    try {
        const binary = atob(swapPieces(packed));
        const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
        payload = JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(bytes));
    } catch (error) {
        return failed;
    }
    const valid =
        payload !== null &&
        typeof payload === "object" &&
        typeof payload.deviceId === "string" &&
        typeof payload.platform === "string" &&
        typeof payload.appName === "string" &&
        Array.isArray(payload.assets) &&
        payload.assets.every(
            (asset) =>
                asset !== null &&
                typeof asset === "object" &&
                ["code", "value", "targetValue", "award"].every((key) => isWholeNumber(asset[key])),
        );
    return valid ? { payload } : failed;
}

function addRow(card, label, value) {
    const row = document.createElement("div");
    row.className = "row";
    const name = document.createElement("span");
    name.className = "label";
    name.textContent = label;
    const text = document.createElement("span");
    text.className = "value";
    text.textContent = value;
    row.append(name, text);
    card.appendChild(row);
}

function show() {
    const status = document.getElementById("status");
    const packed = packedFrom(window.location.search);
    const result = packed === null ? { error: "This page needs the balances the game packs into its address." }
                                   : unpackPayload(packed);
    if (result.error) {
        status.textContent = result.error;
        status.className = "status bad";
        return;
    }
    const payload = result.payload;
    document.getElementById("app-name").textContent = payload.appName;
    document.getElementById("device-id").textContent = payload.deviceId;
    document.getElementById("platform").textContent = payload.platform;
    document.getElementById("player").classList.remove("hidden");
    const assets = document.getElementById("assets");
    for (const asset of payload.assets) {
        const kind = KINDS[asset.code] || { name: "Balance " + asset.code, amount: (n) => String(n) };
        const card = document.createElement("div");
        card.className = "card";
        const title = document.createElement("h2");
        title.textContent = kind.name;
        card.appendChild(title);
        addRow(card, "Balance", kind.amount(asset.value));
        addRow(card, "Target", kind.amount(asset.targetValue));
        addRow(card, "Award at the target", "$" + asset.award);
        const bar = document.createElement("div");
        bar.className = "bar";
        const fill = document.createElement("div");
        fill.style.width = (asset.targetValue > 0 ? Math.min(1, asset.value / asset.targetValue) * 100 : 0) + "%";
        bar.appendChild(fill);
        card.appendChild(bar);
        assets.appendChild(card);
    }
}

if (typeof document !== "undefined") {
    document.addEventListener("DOMContentLoaded", show);
}
if (typeof module !== "undefined") {
    module.exports = { swapPieces, packedFrom, unpackPayload };
}
