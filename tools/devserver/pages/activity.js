// The activity page in the game's in-app web view. The game calls activityInit(appId, accountId, platform,
// deviceId) once the page has loaded; the page then reads the account's draws from the server, claims a
// prize once (server-side) and tells the game to credit it. Messages to the game go through
// window.webkit.messageHandlers.velmoor as "velmoor://<path>?<key>=<encoded value>&..."; in a browser,
// where no game listens, they are shown in a log on the page instead.
"use strict";

const PRIZES = {
    "02": (value) => "$" + (value / 100).toFixed(2),
    "04": (value) => value + " lottery points",
    "05": (value) => value + " GC",
};

function buildMessage(path, params) {
    const query = Object.keys(params)
        .map((key) => key + "=" + encodeURIComponent(String(params[key])))
        .join("&");
    return "velmoor://" + path + "?" + query;
}

function prizeText(code, value) {
    const format = PRIZES[code];
    return format ? format(value) : value + " (balance " + code + ")";
}

// The account the page shows; set by activityInit (or the address, in a browser).
const session = { appId: "", accountId: "", platform: "", deviceId: "", rulesUrl: "", request: 0 };

function gameHandler() {
    return window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.velmoor;
}

function sendToGame(path, params) {
    const message = buildMessage(path, params);
    const handler = gameHandler();
    if (handler) {
        handler.postMessage(message);
        return;
    }
    const log = document.getElementById("message-log");
    const line = document.createElement("p");
    line.textContent = message;
    log.appendChild(line);
    log.classList.remove("hidden");
}

function showStatus(text, kind) {
    const status = document.getElementById("status");
    status.textContent = text;
    status.className = "status " + (kind || "");
}

function showState(data) {
    session.rulesUrl = data.rulesUrl || "";
    const activity = data.activity;
    if (!activity) {
        document.getElementById("title").textContent = "Lucky Draw";
        showStatus("There is no activity right now. Come back soon!");
        return;
    }
    const draws = Array.isArray(data.draws) ? data.draws : [];
    document.getElementById("title").textContent = activity.name;
    document.getElementById("target").textContent = String(activity.targetValue);
    document.getElementById("earned").textContent = draws.length + " of " + activity.targetRepeatTimes;
    document.getElementById("ends").textContent = new Date(activity.endTime).toLocaleDateString();
    document.getElementById("tips").textContent = activity.tips || "";
    const list = document.getElementById("draws");
    list.replaceChildren();
    for (const draw of draws) {
        const item = document.createElement("li");
        const number = document.createElement("span");
        number.className = "draw-number";
        number.textContent = "No. " + draw.number;
        const prize = document.createElement("span");
        prize.className = "draw-prize";
        prize.textContent = prizeText(draw.code, draw.value);
        item.append(number, prize);
        if (draw.claimed) {
            const claimed = document.createElement("span");
            claimed.className = "claimed";
            claimed.textContent = "Claimed";
            item.appendChild(claimed);
        } else {
            const button = document.createElement("button");
            button.type = "button";
            button.textContent = "Claim";
            button.addEventListener("click", () => claim(draw, button));
            item.appendChild(button);
        }
        list.appendChild(item);
    }
    document.getElementById("no-draws").classList.toggle("hidden", draws.length > 0);
    showStatus(session.accountId ? "" : "Open from the game to see your draws.");
}

async function loadState() {
    const request = ++session.request;
    const query = new URLSearchParams({ appId: session.appId, accountId: session.accountId, deviceId: session.deviceId });
    try {
        const answer = await fetch("/dev/page/activity-state?" + query.toString(), { cache: "no-store" });
        const envelope = await answer.json();
        // An older answer arriving late must not replace a newer one.
        if (request !== session.request) {
            return;
        }
        if (envelope.code !== 200) {
            showStatus("The activity could not be loaded: " + envelope.message, "bad");
            return;
        }
        showState(envelope.data);
    } catch (error) {
        if (request === session.request) {
            showStatus("The server could not be reached. Try again in a moment.", "bad");
        }
    }
}

async function claim(draw, button) {
    button.disabled = true;
    try {
        const answer = await fetch("/dev/page/claim", {
            method: "POST",
            headers: { "Content-Type": "application/json" },
            body: JSON.stringify({
                appId: session.appId,
                accountId: session.accountId,
                deviceId: session.deviceId,
                number: draw.number,
            }),
        });
        const envelope = await answer.json();
        if (envelope.code === 200) {
            sendToGame("updateAssets", { values: JSON.stringify(envelope.data.values) });
            showStatus(prizeText(draw.code, draw.value) + " added to your balance!", "good");
        } else {
            showStatus("The prize could not be claimed: " + envelope.message, "bad");
        }
    } catch (error) {
        showStatus("The server could not be reached. Try again in a moment.", "bad");
        button.disabled = false;
        return;
    }
    loadState();
}

// Called by the game; answers "0" once the page has taken the ids.
function activityInit(appId, accountId, platform, deviceId) {
    session.appId = String(appId);
    session.accountId = String(accountId);
    session.platform = String(platform);
    session.deviceId = String(deviceId);
    loadState();
    return "0";
}

function start() {
    document.getElementById("close").addEventListener("click", () => sendToGame("webClose", {}));
    document.getElementById("rules").addEventListener("click", (event) => {
        event.preventDefault();
        sendToGame("openUrl", { url: session.rulesUrl || new URL("rules.html", window.location.href).href });
    });
    // In a browser the ids can come in the address: /activity.html?appId=...&accountId=...&deviceId=...
    const params = new URLSearchParams(window.location.search);
    if (params.has("accountId")) {
        activityInit(params.get("appId") || "", params.get("accountId"), "android", params.get("deviceId") || "");
    } else if (!session.request) {
        loadState();
    }
}

if (typeof document !== "undefined") {
    document.addEventListener("DOMContentLoaded", start);
}
if (typeof module !== "undefined") {
    module.exports = { buildMessage, prizeText };
}
